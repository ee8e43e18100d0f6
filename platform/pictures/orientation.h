// The orientation a camera records in a JPEG's Exif block, and a bitmap turned to it, so that
// a photo taken upright shows upright.
#pragma once

#include <string_view>

#include "platform/pictures/raster.h"

namespace tz::pictures {

// The Exif orientation of a JPEG file, 1 to 8: how the stored rows are to be turned to show
// the picture (1 as stored, 2 mirrored, 3 turned half round, 4 upside down, 5 mirrored along
// the diagonal, 6 turned a quarter clockwise, 7 mirrored along the other diagonal, 8 a quarter
// anticlockwise). 1 when the file records none or records it damaged.
int ExifOrientation(std::string_view jpeg);

// The same orientation read from an Exif block's TIFF part alone ("II" or "MM" first), as
// other formats carry it in a chunk of their own.
int TiffOrientation(std::string_view tiff);

// The orientation of a PNG file's eXIf chunk before its image data; 1 without one.
int PngOrientation(std::string_view png);

// True for the orientations 5 to 8, which swap the picture's width and height.
bool SwapsSides(int orientation);

// `stored` turned to show as `orientation` says.
Raster Oriented(Raster stored, int orientation);

}  // namespace tz::pictures
