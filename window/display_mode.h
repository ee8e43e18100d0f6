#pragma once

#include <cstdint>

namespace tz {

// Applies a display mode to the frame: 1 always in front, 2 normal, 3 always behind, pinned to
// the desktop. The check mark on the display item is the mode's only record. Other values are
// ignored.
void SetDisplayMode(const std::int16_t& mode);

}  // namespace tz
