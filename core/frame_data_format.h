// The frame data file's format, both sides: thirteen CR LF lines in the system code page.
//   1  the picture's full path
//   2  left,top,width,height in pixels (the window's edges, the picture area's size)
//   3  the display mode digit, empty when no display item has the check mark
//   4  the frame colour in decimal
//   5-13  a fixed trailer for human readers, never read back
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace tz {

// One frame as it is written.
struct FrameRecord {
  Text picture_path;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  Text display_mode;
  std::int32_t colour = 0;
};

// The file's bytes for `record`, numbers as plain decimal digits with a "-" when negative.
std::string FrameDataBytes(const FrameRecord& record);

// One frame as it is read, before any field is checked.
struct RawFrameData {
  Text picture_path;
  std::array<Text, 4> geometry;  // left, top, width, height
  Text display_mode;
  Text colour;
};

// Reads the first line whole, then four fields, then one, then one; a line 2 with fewer or more
// than four fields shifts the fields after it. Empty when the file ends before one of these
// reads, or when only its start (`whole` false) was given and a read runs into the cut.
std::optional<RawFrameData> ReadRawFrameData(std::string_view bytes, bool whole);

}  // namespace tz
