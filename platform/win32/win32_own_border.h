// The sizing border that a sizable form without a title bar draws itself, as on every build:
// 4 pixels at 96 dots per inch, a raised edge in the classic greys, that the user drags to
// resize the window. The system's own border of such a window differs between versions and
// themes (3 pixels in the system colours under Wine).
#pragma once

#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

// Whether a window of this style has the own border: sizable, without a title bar.
bool HasOwnBorder(HWND hwnd);

// The own border's width in pixels at the screen's resolution.
int OwnBorderPixels();

// Handles the non-client messages of a window with the own border (its size, painting and
// hit test); true, with the message's result in `result`, when it took the message.
bool OwnBorderMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

}  // namespace tz::win32
