/*
 * Works out which monitor a point or rectangle belongs to, and puts monitor lists in the order
 * those lookups rely on. The lookups fall back to the front element, so their list must not be
 * empty and should start with the primary. The references they return point into the caller's
 * vector and last only as long as its elements do.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace tz::platform {

std::vector<PixelRect> ScreenInfo::Monitors() const {
  return {PixelRect{0, 0, static_cast<int>(std::lround(Width() / TwipsPerPixelX())),
                    static_cast<int>(std::lround(Height() / TwipsPerPixelY()))}};
}

long long OverlapArea(const PixelRect& a, const PixelRect& b) {
  const long long left = std::max<long long>(a.left, b.left);
  const long long top = std::max<long long>(a.top, b.top);
  // The leading 0LL widens the sum before it is made, so a far edge beyond the int range cannot
  // overflow.
  const long long right = std::min<long long>(0LL + a.left + a.width, 0LL + b.left + b.width);
  const long long bottom = std::min<long long>(0LL + a.top + a.height, 0LL + b.top + b.height);
  return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

const PixelRect& MonitorAt(const std::vector<PixelRect>& monitors, int x, int y) {
  for (const PixelRect& monitor : monitors) {
    if (monitor.Contains(x, y)) return monitor;
  }
  return monitors.front();
}

const PixelRect& MonitorAt(const std::vector<PixelRect>& monitors,
                           std::optional<PixelPoint> point) {
  return point ? MonitorAt(monitors, point->x, point->y) : monitors.front();
}

const PixelRect& MonitorOf(const std::vector<PixelRect>& monitors, const PixelRect& rect) {
  const PixelRect* best = &monitors.front();
  long long most = 0;
  for (const PixelRect& monitor : monitors) {
    const long long area = OverlapArea(monitor, rect);
    // Strictly greater, so the earlier monitor wins a tie and the front one stays when nothing
    // overlaps.
    if (area > most) {
      most = area;
      best = &monitor;
    }
  }
  return *best;
}

bool OnAnyMonitor(const std::vector<PixelRect>& monitors, const PixelRect& rect) {
  return std::any_of(monitors.begin(), monitors.end(),
                     [&](const PixelRect& monitor) { return OverlapArea(monitor, rect) > 0; });
}

namespace {

bool Empty(const PixelRect& rect) {
  return rect.width <= 0 || rect.height <= 0;
}

}  // namespace

std::vector<PixelRect> DesktopMonitors(std::vector<PixelRect> screens,
                                       const std::vector<PixelRect>& heads) {
  std::vector<PixelRect> distinct;
  for (const PixelRect& head : heads) {
    // Outputs that mirror one another are one head at one place.
    if (!Empty(head) && std::find(distinct.begin(), distinct.end(), head) == distinct.end()) {
      distinct.push_back(head);
    }
  }
  // Two mirrored heads leave one distinct entry, so the screens are returned even then.
  return screens.size() <= 1 && distinct.size() > 1 ? distinct : screens;
}

std::vector<PixelRect> PrimaryFirst(std::vector<PixelRect> monitors, std::size_t primary) {
  if (primary < monitors.size()) {
    // Rotates only the range up to the primary: with primary 2, A B C D becomes C A B D.
    std::rotate(monitors.begin(), monitors.begin() + static_cast<std::ptrdiff_t>(primary),
                monitors.begin() + static_cast<std::ptrdiff_t>(primary) + 1);
  }
  // Erased only after the move, because `primary` indexes the unfiltered list.
  monitors.erase(std::remove_if(monitors.begin(), monitors.end(), Empty), monitors.end());
  return monitors;
}

}  // namespace tz::platform
