// Device-independent bitmaps: .bmp files, the packed bitmaps inside metafiles, and icons.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pictures/load_budget.h"
#include "platform/pictures/picture_source.h"
#include "platform/pictures/raster.h"

namespace tz::pictures {

// Decodes a .bmp file: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE8 and RLE4, bit fields,
// bottom-up and top-down, with any of the Windows and OS/2 headers. Bitmaps are opaque. A bitmap
// larger than `fit_width` × `fit_height` (0 for no bound) comes at its FittedSize, shrunk row by
// row as it is read, so that only the fitted size is ever held; everything it holds is charged
// to `budget` first. Empty when the file is truncated, of an unknown kind, larger than
// kMaxDecodedPixels, or beyond the budget.
std::optional<FittedRaster> DecodeBmp(PictureSource& file, int fit_width, int fit_height,
                                      LoadBudget& budget);
// The same for a whole file in memory, at its own size.
std::optional<Raster> DecodeBmp(std::string_view file);

// The width and height the first image of an icon declares, as DecodeIcon would decode it;
// empty where that would refuse the header.
std::optional<std::pair<int, int>> IconDeclaredSize(std::string_view file);

// The width and height a packed bitmap declares; empty where DecodeDib would refuse its header.
std::optional<std::pair<int, int>> DibDeclaredSize(std::string_view dib);

// Decodes a packed bitmap (header, colour table, bits). With `palette` the colour table holds
// 16-bit indices into it instead of colours (a metafile's DIB_PAL_COLORS).
std::optional<Raster> DecodeDib(std::string_view dib,
                                const std::vector<std::uint32_t>* palette = nullptr);

// True when a packed bitmap's rows run from the bottom up (a positive height), as most do; the
// source rectangles of a metafile's bitmap records count from its first stored row then.
bool DibIsBottomUp(std::string_view dib);

// Decodes the first image of an .ico or .cur file held as a bitmap, its mask made transparent.
// Empty for an image held as PNG.
std::optional<Raster> DecodeIcon(std::string_view file);

}  // namespace tz::pictures
