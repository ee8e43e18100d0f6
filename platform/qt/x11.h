// The X11 operations the Qt backend needs beyond Qt: EWMH states, the window list, the pointer.
// Window ids are X window ids; this header is free of Xlib so that Qt code can include it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tz::qt::x11 {

using Window = unsigned long;

// False when the program does not run on an X11 display (offscreen tests).
bool Available();
// Sends the requests made so far to the X server, without waiting for it.
void Flush();
// Sends the requests made so far and waits until the server has handled them, so that the
// events they cause have come.
void Sync();
// True once the connection to the X server has broken (the server went away).
bool ConnectionBroken();
// A broken connection met in one of our own calls ends the program at once, with status 0,
// instead of Xlib's message and exit(1) with its teardown.
void EndOnConnectionLoss();

// Adds or removes EWMH states ("_NET_WM_STATE_ABOVE", ...) of one of our top-level windows:
// through client messages to the root window, and also in its property while it is unmapped.
void ChangeStates(Window window, const std::vector<std::string>& states, bool add);
// Adds EWMH states to a window that has never been shown, where the window manager reads them
// when it maps the window: written into its property without a question to the server.
void SetStatesBeforeShow(Window window, const std::vector<std::string>& states);
std::vector<std::string> States(Window window);
// Puts a window type ("_NET_WM_WINDOW_TYPE_UTILITY", ...) before the toolkit's in the
// _NET_WM_WINDOW_TYPE of a window that has not been shown.
void PreferTypeBeforeShow(Window window, const std::string& type);
// The running window manager's name, as its check window gives it; empty when none runs.
std::string ManagerName();
// Puts the window on every workspace (kAllDesktops) or on the given one.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
void SetDesktop(Window window, std::uint32_t desktop);
// The window's workspace (_NET_WM_DESKTOP); nothing when it has none.
std::optional<std::uint32_t> Desktop(Window window);
std::uint32_t CurrentDesktop();
// Whether a window manager runs (the window the root's _NET_SUPPORTING_WM_CHECK names exists
// and names itself) and announces the EWMH name in _NET_SUPPORTED.
bool Supported(const std::string& name);
// Calls `started` whenever a window manager starts or replaces the one that ran, once it has
// announced itself; null stops the calls.
void OnManagerStarted(std::function<void()> started);
// Calls `switched` whenever the current workspace changes (_NET_CURRENT_DESKTOP is written).
void OnDesktopSwitched(std::function<void()> switched);
// Calls `mapped` with each of the program's windows (popups aside) as the server maps it.
void OnMapped(std::function<void(Window)> mapped);
// True while the window is mapped (the window manager has shown it).
bool Mapped(Window window);
// True when the window manager keeps the window hidden on purpose: iconified (WM_STATE Iconic,
// _NET_WM_STATE_HIDDEN) or on a workspace other than the current one.
bool HiddenByManager(Window window);
// Asks for the window to be mapped (again).
void Map(Window window);
// Unmaps the window and tells the window manager to let it go (ICCCM's withdrawal).
void Withdraw(Window window);
// True once the window manager has let the window go: unmapped, and WM_STATE Withdrawn or
// removed.
bool Withdrawn(Window window);
// Puts the window at the top or the bottom of its siblings' stacking order, once.
void Restack(Window window, bool top);

// True while no window manager holds the window: it is a child of the root, and no manager
// that announces itself runs (some leave windows on the root).
bool Unmanaged(Window window);
// The window with the keyboard focus; 0 for None or PointerRoot.
Window FocusWindow();
// Gives the keyboard focus to a mapped window, as a window manager would.
void Focus(Window window);

// A window's place on the screen and its size, in the screen's device pixels.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};
// Where the X server holds one of our top-level windows while no window manager holds it (none
// runs, or the one that did has died and the window is back on the root): then nobody tells
// the toolkit of changes the dead manager made, and the server's answer is the truth. Nothing
// while a manager holds the window.
std::optional<Placement> UnmanagedPlacement(Window window);

// Managed top-level windows (_NET_CLIENT_LIST), else the root window's mapped children.
std::vector<Window> TopLevelWindows();
// Writes the window's _NET_WM_NAME into its WM_NAME too.
void CopyNetWmNameToWmName(Window window);
// The window's title (_NET_WM_NAME, else WM_NAME) in UTF-8, and its WM_CLASS class.
std::string Title(Window window);
std::string ClassName(Window window);
Window Root();
// The desktop's own window (_NET_WM_WINDOW_TYPE_DESKTOP), 0 when there is none.
Window DesktopWindow();

// Directions of a window manager's move or resize loop (_NET_WM_MOVERESIZE).
constexpr int kSizeTopLeft = 0, kSizeTop = 1, kSizeTopRight = 2, kSizeRight = 3;
constexpr int kSizeBottomRight = 4, kSizeBottom = 5, kSizeBottomLeft = 6, kSizeLeft = 7;
constexpr int kMove = 8;
// Hands the pressed left button to the window manager's move or resize loop for `window`,
// pressed at root_x, root_y on the screen. False when no window manager offers one.
bool StartMoveResize(Window window, int direction, int root_x, int root_y);
// Ends a move or resize loop that the window manager began after the button was already up:
// it would otherwise wait for a release that never comes and swallow the next click. A loop
// that ended with the release is over already, and the message changes nothing.
void EndMoveResize(Window window);

// True while the given pointer button (1 left, 2 middle, 3 right) is down.
bool ButtonDown(int button);

// The widths that a window manager's decoration adds on each side of a window.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};
// The decoration of one of our top-level windows as the window manager gives it in
// _NET_FRAME_EXTENTS. For a window that it has not decorated yet, asked for with
// _NET_REQUEST_FRAME_EXTENTS and waited for up to `wait_ms`; nothing when it does not tell.
std::optional<FrameExtents> FrameExtentsOf(Window window, int wait_ms);

}  // namespace tz::qt::x11
