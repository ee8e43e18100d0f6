// Monitors of the desktop in device pixels, and the choice of the monitor that a frame or a
// dialog belongs to.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tz::platform {

// A monitor's place and size on the desktop (or any rectangle), in device pixels.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
  bool Contains(int x, int y) const {
    return x >= left && y >= top && 0LL + x - left < width && 0LL + y - top < height;
  }
};

// A point of the desktop, in device pixels.
struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The area that two rectangles share, in square pixels; 0 when they do not meet.
long long OverlapArea(const PixelRect& a, const PixelRect& b);

// With `monitors` as ScreenInfo::Monitors gives them (the primary first, never empty):
// the monitor that holds the point, the primary when none does;
const PixelRect& MonitorAt(const std::vector<PixelRect>& monitors, int x, int y);
// the same for a point that may be unknown: the primary then;
const PixelRect& MonitorAt(const std::vector<PixelRect>& monitors, std::optional<PixelPoint> point);
// the monitor that holds the most of the rectangle, the primary when it lies on none.
const PixelRect& MonitorOf(const std::vector<PixelRect>& monitors, const PixelRect& rect);
// Whether any part of the rectangle lies on a monitor.
bool OnAnyMonitor(const std::vector<PixelRect>& monitors, const PixelRect& rect);

// The monitors of an X desktop, the primary first, from the toolkit's screens and the server's
// Xinerama heads (each list as the server gives it, empty ones dropped): the heads, the first
// one primary, when the toolkit sees one screen but Xinerama knows several heads (servers that
// lay out their heads through Xinerama alone); the toolkit's screens otherwise.
std::vector<PixelRect> DesktopMonitors(std::vector<PixelRect> screens,
                                       const std::vector<PixelRect>& heads);

// A system's monitor list (empty ones dropped) with the one at `primary` moved to the front;
// the others keep their order.
std::vector<PixelRect> PrimaryFirst(std::vector<PixelRect> monitors, std::size_t primary);

}  // namespace tz::platform
