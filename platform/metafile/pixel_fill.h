// Polygons filled by the graphics device interface's pixel rules, without smoothing: the
// corners rounded to whole pixels, and a pixel filled when its centre lies inside. Shapes that
// share an edge share no pixel and leave none between them, however thin they are, so that
// strips drawn with a raster operation (XOR the steps, draw the shape, XOR them again) give each
// pixel to exactly one strip.
#pragma once

#include <vector>

#include "platform/metafile/device_context.h"
#include "platform/metafile/region.h"

namespace tz::metafile {

// Pixels [left, right) of row y.
struct PixelSpan {
  int y = 0, left = 0, right = 0;
};

// The pixels inside `polygons` (corners in image pixels, each polygon closed), by the
// alternate (odd-even) or the winding rule, within `bounds`, row by row from the top.
std::vector<PixelSpan> FillSpans(const std::vector<std::vector<Point>>& polygons, bool winding,
                                 const PixelRect& bounds);

}  // namespace tz::metafile
