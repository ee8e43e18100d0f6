/*
 * Lets code written against the WindowSystem interface reach the system's own window calls through
 * virtual dispatch. The class declares no state, and handles cross it as tz types.
 */
#pragma once

#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

// The window utilities passed to the system's own calls.
class Win32Windows : public tz::platform::WindowSystem {
 public:
  tz::BOOL ReleaseCapture() override;
  tz::LRESULT SendMessageA(tz::HWND hwnd, tz::UINT msg, tz::WPARAM wparam,
                           tz::LPARAM lparam) override;
  tz::LONG GetWindowLongA(tz::HWND hwnd, int index) override;
  tz::LONG SetWindowLongA(tz::HWND hwnd, int index, tz::LONG value) override;
  tz::HMENU GetSystemMenu(tz::HWND hwnd, tz::BOOL revert) override;
  tz::BOOL RemoveMenu(tz::HMENU menu, tz::UINT item, tz::UINT flags) override;
  tz::HWND FindWindowA(const char* class_name, const char* window_name) override;
  tz::HWND SetParent(tz::HWND child, tz::HWND new_parent) override;
  // insert_after may be -1 or -2 (HWND_TOPMOST, HWND_NOTOPMOST), so its sign must survive
  // conversion to the system's handle type.
  tz::BOOL SetWindowPos(tz::HWND hwnd, tz::HWND insert_after, int x, int y, int cx, int cy,
                        tz::UINT flags) override;
};

}  // namespace tz::win32
