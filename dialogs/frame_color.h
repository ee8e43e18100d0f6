#pragma once

#include <cstdint>

namespace tz {

// Lets the user choose the frame colour in the colour dialog and shows it on the frame at once.
void ChangeFrameColor();

}  // namespace tz
