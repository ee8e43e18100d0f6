// The X server's Xinerama heads, for servers whose monitors only Xinerama describes.
#pragma once

#include <vector>

#include "platform/screen.h"

namespace tz::qt::x11 {

// The heads in the server's order (the first is the one it counts as primary), in device
// pixels; empty when the display is not X11 or Xinerama is not active.
std::vector<platform::PixelRect> XineramaHeads();

}  // namespace tz::qt::x11
