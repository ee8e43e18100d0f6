// The frame data file: saving the frame's state and restoring it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/frame_data_format.h"
#include "platform/text.h"

namespace tz {

// Writes the current frame to a new or chosen frame data file.
void SaveFrameData();
// Reads a frame data file and applies it to the frame; `ask` 1 lets the user choose the file,
// any other value reads DataFilePath. False after a failure, which it has reported.
bool LoadFrameData(std::int16_t ask);
// The fields of the frame data file at `path`, unchecked; empty when it cannot be read or ends
// before one of its reads.
std::optional<RawFrameData> ReadFrameDataFile(const Text& path);

// Line 2 in pixels: the window's left and top edges and its picture area.
struct FrameGeometry {
  std::int32_t left, top, width, height;
};
// The geometry of line 2's fields, or empty when a field is not numeric or out of range.
std::optional<FrameGeometry> ReadGeometry(const std::array<Text, 4>& fields);

}  // namespace tz
