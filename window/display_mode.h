#pragma once

#include <cstdint>

namespace tz {

// The display modes, as the frame data file and the display items number them.
constexpr std::int16_t kModeInFront = 1;
constexpr std::int16_t kModeNormal = 2;
// Pinned to the desktop, behind every window.
constexpr std::int16_t kModeBehind = 3;

// Applies a display mode to the frame. The check mark on the display item of that number is
// the mode's only record. Other values are ignored.
void SetDisplayMode(const std::int16_t& mode);

}  // namespace tz
