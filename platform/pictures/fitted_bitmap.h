// What the decoders that go through a picture library share: the memory check before a whole
// decode, premultiplied alpha, and the decoded bitmap turned and shrunk to the size it shows at.
#pragma once

#include <cstdint>

#include "platform/pictures/load_budget.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"

namespace tz::pictures {

// How many work units (about a nanosecond each) a library takes to decode a pixel, roughly.
constexpr std::uint64_t kSimpleWorkPerPixel = 8;  // PNG, GIF, TIFF
constexpr std::uint64_t kCodecWorkPerPixel = 24;  // WebP, HEVC and AV1

// Charges `memory` with decoding a bitmap of `stored` pixels whole (with `extra` bytes of the
// library's own beside it), turning it by its Exif `orientation` and shrinking it to its fitted
// size, and its budget with `work_per_pixel` for each stored pixel. False, having charged
// nothing more, for an empty or negative size or what the budget will not take.
bool ChargeWholeDecode(Reservation& memory, LoadBudget& budget, Size stored, int orientation,
                       int fit_width, int fit_height, std::uint64_t work_per_pixel,
                       std::uint64_t extra = 0);

// A pixel of straight (unassociated) alpha as premultiplied 0xAARRGGBB.
std::uint32_t Premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a);

// Every pixel of straight alpha made premultiplied.
void Premultiply(Raster& raster);

// `stored` (0xAARRGGBB, premultiplied) as the frame shows it: turned by `orientation`, its
// natural size the turned size, shrunk to fit `fit_width` × `fit_height`. Marked as having
// alpha only when some pixel is not opaque, so that an opaque picture is drawn as such.
DecodedPicture FittedBitmap(Raster stored, int orientation, int fit_width, int fit_height);

}  // namespace tz::pictures
