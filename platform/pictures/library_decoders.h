// Pictures of the formats that Debian's own libraries decode: PNG (libpng), GIF (giflib, the
// first frame), WebP (libwebp, decoded at the size it is shown at), HEIC and AVIF (libheif) and
// TIFF (libtiff, the first page). Each gives the picture as the frame shows it: turned by the
// Exif orientation the file carries, its natural size the turned size, shrunk to fit
// `fit_width` × `fit_height` (0 for no bound), transparency kept as premultiplied alpha. Each
// charges `budget` (load_budget.h) with what the decode holds (pixels, the library's own
// buffers, a turned copy, the shrinker) and with its work, from the pixels it decodes, and is
// refused before it is decoded when the budget will not take them; empty
// for a file its library cannot decode, or where the program was built without that library
// (on Windows, where no library of Debian's is built, the system's own decoders stand in for
// them: platform/win32/system/system_codecs.cpp).
#pragma once

#include <optional>
#include <string_view>

#include "platform/pictures/load_budget.h"
#include "platform/pictures/picture_decoder.h"

namespace tz::pictures {

std::optional<DecodedPicture> DecodePng(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget);
std::optional<DecodedPicture> DecodeGif(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget);
std::optional<DecodedPicture> DecodeWebp(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget);
std::optional<DecodedPicture> DecodeHeif(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget);
std::optional<DecodedPicture> DecodeTiff(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget);

// Whether a file beginning with `head` (its first 12 bytes, or all of a shorter file) is of one
// of these formats, by its content.
bool IsLibraryFormat(std::string_view head);

// Whether this build decodes each of them.
bool PngDecoding();
bool GifDecoding();
bool WebpDecoding();
bool HeifDecoding();
bool TiffDecoding();

}  // namespace tz::pictures
