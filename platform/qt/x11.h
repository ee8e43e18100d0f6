// The X11 operations the Qt backend needs beyond Qt: EWMH states, the window list, the pointer.
// Window ids are X window ids; this header is free of Xlib so that Qt code can include it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tz::qt::x11 {

using Window = unsigned long;

// False when the program does not run on an X11 display (offscreen tests).
bool Available();

// Adds or removes EWMH states ("_NET_WM_STATE_ABOVE", ...) of one of our top-level windows:
// through the root window's client messages once the window is mapped, in its property before.
void ChangeStates(Window window, const std::vector<std::string>& states, bool add);
std::vector<std::string> States(Window window);
// Puts the window on every workspace (0xFFFFFFFF) or on the given one.
void SetDesktop(Window window, std::uint32_t desktop);
std::uint32_t CurrentDesktop();

// Managed top-level windows (_NET_CLIENT_LIST), else the root window's mapped children.
std::vector<Window> TopLevelWindows();
// The window's title (_NET_WM_NAME, else WM_NAME) in UTF-8, and its WM_CLASS class.
std::string Title(Window window);
std::string ClassName(Window window);
Window Root();
// The desktop's own window (_NET_WM_WINDOW_TYPE_DESKTOP), 0 when there is none.
Window DesktopWindow();

// True while the given pointer button (1 left, 2 middle, 3 right) is down.
bool ButtonDown(int button);

}  // namespace tz::qt::x11
