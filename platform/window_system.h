// Window-system operations of the window utilities, named and valued as the window-system calls
// they stand for. Strings go over in the system code page; a null pointer matches anything.
//
// How each backend gives a call its effect (Win32 makes the call itself; fake records every call):
//
// | the logic calls               | Qt on X11 (qt_windows.cpp)                 | fake            |
// | ----------------------------- | ------------------------------------------ | --------------- |
// | ReleaseCapture                | releases Qt's mouse grab                   |                 |
// | SendMessageA WM_NCLBUTTONDOWN | the manager's move (_NET_WM_MOVERESIZE by  | runs the test's |
// |   HTCAPTION                   | startSystemMove), else the own move loop;  | move loop       |
// |                               | returns once the button is released        |                 |
// | Get/SetWindowLongA GWL_STYLE  | a style word per window; BS_MULTILINE lets | a style word    |
// |                               | a button's caption wrap                    | per window      |
// | GetSystemMenu + RemoveMenu    | the window refuses the manager's close     |                 |
// |   SC_CLOSE                    | (WM_DELETE_WINDOW) and Alt+F4              |                 |
// | FindWindowA with the title    | the _NET_WM_WINDOW_TYPE_DESKTOP window,    | the scripted    |
// |   kProgramManagerTitle        | else the root window                       | windows         |
// | SetParent(frame, desktop)     | _NET_WM_STATE_BELOW, _STICKY,              | a parent kept   |
// |                               | _SKIP_TASKBAR, _SKIP_PAGER; every desktop  |                 |
// | SetParent(frame, 0)           | those states cleared; the current desktop  | a parent kept   |
// | SetWindowPos HWND_TOPMOST,    | _NET_WM_STATE_ABOVE added, removed (EWMH   | a flag kept     |
// |   HWND_NOTOPMOST              | client messages to the root window)        |                 |
// | SetWindowPos SWP_SHOWWINDOW,  | shown without taking the focus             | shown, not      |
// |   SWP_NOACTIVATE              |                                            | activated       |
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
// The title of the desktop shell's window, which the pinned mode makes the frame's parent.
constexpr char16_t kProgramManagerTitle[] = u"Program Manager";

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
