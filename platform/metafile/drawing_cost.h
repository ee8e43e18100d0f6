// What a drawing record will cost before it is drawn: its work (the pixels it fills, the points
// of its path and of its pen's outline, the characters it lays out, the bitmap pixels it decodes,
// scales and mixes) and the memory it takes while it is drawn.
#pragma once

#include <cstdint>

#include "platform/metafile/device_context.h"
#include "platform/pictures/metafile.h"

namespace tz::metafile {

struct DrawingCost {
  std::uint64_t work = 0;
  std::uint64_t memory = 0;  // held only while the record is drawn
};

// The cost of drawing `record` in the device context as it stands; nothing for records that
// draw nothing.
DrawingCost CostOf(const pictures::MetafileRecord& record, DeviceContext& dc);

// Counts a record before it is played: its own work, and a drawing record's cost. False, and
// the playing stopped, when the account cannot pay it.
bool Charge(const pictures::MetafileRecord& record, DeviceContext& dc);

// Whether a bitmap copy onto `pixels` image pixels is drawn smoothly shrunk: shrunk in both
// directions, and not far larger than the image (that copy would be huge and mostly cut off).
bool ShrinksSmoothly(double target_width, double target_height, int bitmap_width, int bitmap_height,
                     int image_width, int image_height);

}  // namespace tz::metafile
