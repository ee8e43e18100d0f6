// JPEG pictures through libjpeg, decoded at the size they will be shown at.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pictures/load_budget.h"
#include "platform/pictures/picture_source.h"
#include "platform/pictures/raster.h"

namespace tz::pictures {

// A JPEG as it is shown: turned as its Exif orientation says, so that its natural size is the
// size it shows at (a portrait photo stored on its side is as wide as its stored height). Its
// raster holds the natural size, or the fitted size of a picture larger than the bound.
using DecodedJpeg = FittedRaster;

// False where the program was built without libjpeg (a cross build for Windows, whose backend
// decodes pictures with the system's own loader): every JPEG is then refused.
bool JpegDecoding();

// The decoder's scale in eighths (1, 2, 4 or 8) for a picture that will be shrunk in proportion
// to fit `fit_width` × `fit_height`: the smallest of these scales at or above the fitted size,
// so that the picture is shrunk from at least as many pixels as it is shown with. 8 when it
// fits already or when there is no bound (a bound of 0).
int JpegScaleEighths(int width, int height, int fit_width, int fit_height);

// Decodes a baseline or progressive JPEG (grey, YCbCr, RGB, CMYK), scaled by JpegScaleEighths and
// then shrunk row by row to its FittedSize, so that only the fitted size is ever held. When even
// an eighth leaves more than kMaxDecodedPixels it is decoded smaller still, down to one eighth,
// and refused beyond. A file cut inside its image data shows the rows its data holds, the
// blocks it lacks grey (a progressive picture's last scans missing: the picture less sharp),
// as the desktop's viewers show it. The file is read in pieces; libjpeg's memory, the pixels
// and the work of its scans (jpeg_scans.h) are charged to `budget` before they are taken.
// Empty for a file cut before its first whole row of blocks, an unsupported kind, or a picture
// beyond the budget (a huge progressive JPEG, or one of many scans over many blocks).
std::optional<DecodedJpeg> DecodeJpeg(PictureSource& file, int fit_width, int fit_height,
                                      LoadBudget& budget);
// The same for a file in memory, with a budget of its own.
std::optional<DecodedJpeg> DecodeJpeg(std::string_view file, int fit_width, int fit_height);

}  // namespace tz::pictures
