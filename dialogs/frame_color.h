#pragma once

#include <cstdint>

namespace tz {

// Runs the colour dialog on `color`; `color` becomes the choice, or stays on a cancel.
void PickColor(std::int32_t& color);
// Lets the user choose the frame colour in the colour dialog and shows it on the frame at once.
void ChangeFrameColor();

}  // namespace tz
