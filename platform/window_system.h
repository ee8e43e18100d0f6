// Window-system operations of the window utilities, named and valued as the window-system calls
// they stand for. Strings go over in the system code page; a null pointer matches anything.
#pragma once

#include "platform/types.h"

namespace tz::platform {

constexpr UINT WM_NCLBUTTONDOWN = 0xA1;
constexpr WPARAM HTCAPTION = 2;
constexpr int GWL_STYLE = -16;
constexpr LONG BS_MULTILINE = 0x2000;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT MF_BYCOMMAND = 0;
constexpr HWND HWND_TOPMOST = -1;
constexpr HWND HWND_NOTOPMOST = -2;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Ends the mouse capture that a press gave to the control under the mouse.
  virtual BOOL ReleaseCapture() = 0;
  // WM_NCLBUTTONDOWN with HTCAPTION runs the window's move loop and returns when the left
  // button is released.
  virtual LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  virtual LONG GetWindowLongA(HWND hwnd, int index) = 0;
  virtual LONG SetWindowLongA(HWND hwnd, int index, LONG value) = 0;
  virtual HMENU GetSystemMenu(HWND hwnd, BOOL revert) = 0;
  virtual BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) = 0;
  // A top-level window with that class and title; null matches any. 0 when there is none.
  virtual HWND FindWindowA(const char* class_name, const char* window_name) = 0;
  // Parent 0 makes the window top-level; the desktop window pins it to the desktop.
  virtual HWND SetParent(HWND child, HWND new_parent) = 0;
  virtual BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy,
                            UINT flags) = 0;
};

BOOL ReleaseCapture();
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
HWND FindWindowA(const char* class_name, const char* window_name);
HWND SetParent(HWND child, HWND new_parent);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

}  // namespace tz::platform
