// Where a frame goes when it would show on no monitor: at start, and when the monitors change
// while it runs.
#pragma once

#include "platform/forms/picture.h"
#include "platform/screen.h"

namespace tz {

class Form_TAZEL;

// A frame whose window (in pixels) lies on no monitor of the desktop would be lost: it goes to
// the primary monitor's top-left corner, keeping its size. One that shows on any monitor, even
// in part, stays.
void BringBackWhenLost(Form_TAZEL& frame, const platform::PixelRect& window);

// The monitors have changed: the same rule for the frame's window as it stood before the change
// (outer place and size in twips). Its picture is not fitted again.
void FollowMonitorChange(Form_TAZEL& frame, forms::Twips left, forms::Twips top, forms::Twips width,
                         forms::Twips height);

}  // namespace tz
