/*
 * Moves a frame only when its window lies on no monitor. The test is made in pixels, so
 * FollowMonitorChange converts its twips first, and the new place is converted back for Move.
 */
#include "core/frame_placement.h"

#include <vector>

#include "core/module_tazel.h"
#include "core/numbers.h"
#include "platform/runtime.h"
#include "window/form_tazel.h"

namespace tz {

void BringBackWhenLost(Form_TAZEL& frame, const platform::PixelRect& window) {
  const std::vector<platform::PixelRect> monitors = platform::Screen().Monitors();
  if (platform::OnAnyMonitor(monitors, window)) return;
  // The front entry is taken as the primary monitor, so the list must not be empty.
  const platform::PixelRect& primary = monitors.front();
  // At 7.5 twips per pixel, a left edge of 100 pixels becomes 750 twips.
  frame.Move(static_cast<float>(primary.left * static_cast<double>(TwipsPerPixelX)),
             static_cast<float>(primary.top * static_cast<double>(TwipsPerPixelY)));
}

void FollowMonitorChange(Form_TAZEL& frame, forms::Twips left, forms::Twips top, forms::Twips width,
                         forms::Twips height) {
  BringBackWhenLost(
      frame, {PixelsTowardZero(left, TwipsPerPixelX), PixelsTowardZero(top, TwipsPerPixelY),
              PixelsTowardZero(width, TwipsPerPixelX), PixelsTowardZero(height, TwipsPerPixelY)});
}

}  // namespace tz
