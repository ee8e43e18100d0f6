// The X server's Xinerama heads, for servers whose monitors only Xinerama describes.
#pragma once

#include <vector>

#include "platform/screen.h"

struct xcb_connection_t;

namespace tz::qt::x11 {

// The heads in the server's order (the first is the one it counts as primary), in device
// pixels; empty when the display is not X11 or Xinerama is not active. The toolkit's
// connection, or one of the caller's own.
std::vector<platform::PixelRect> XineramaHeads();
std::vector<platform::PixelRect> XineramaHeads(xcb_connection_t* connection);

}  // namespace tz::qt::x11
