#pragma once

#include <map>
#include <set>

#include "platform/qt/qt_ipc_sticky.h"
#include "platform/qt/qt_layer_check.h"
#include "platform/window_system.h"

class QPoint;
class QWidget;

namespace tz::qt {

// True when the program runs as a native Wayland window (Qt's wayland platform).
bool NativeWayland();

// Hands the left button, pressed at `press` on the screen, to the window manager's move or
// resize loop (an x11 direction) and returns when the button is released; false at once when
// no window manager offers one. A Wayland compositor's loop starts and the call returns at once.
bool RunWindowManagerLoop(QWidget& window, int direction, QPoint press);

// The window utilities on X11: the window manager's move loop, EWMH layering, the window list.
class QtWindows : public platform::WindowSystem {
 public:
  QtWindows();
  ~QtWindows() override;

  BOOL ReleaseCapture() override;
  LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  LONG GetWindowLongA(HWND hwnd, int index) override;
  LONG SetWindowLongA(HWND hwnd, int index, LONG value) override;
  HMENU GetSystemMenu(HWND hwnd, BOOL revert) override;
  BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) override;
  HWND FindWindowA(const char* class_name, const char* window_name) override;
  HWND SetParent(HWND child, HWND new_parent) override;
  BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy,
                    UINT flags) override;

 private:
  // The layer the window was last asked for, which the window manager's answer must show.
  Layer LayerOf(HWND hwnd) const;
  // Asks a window manager that started under the frames for the layers they were given.
  void ApplyLayersAgain();
  // Takes away every state of the pinned mode, whatever the window's mode was and whatever an
  // earlier window manager left in its properties: kwin keeps a sticky state that xfwm4 set
  // (it has one workspace), and xfwm4 reads it back when it takes over again.
  void Unpin(HWND hwnd, bool was_pinned);

  std::map<HWND, LONG> styles_;
  std::map<HWND, HWND> parents_;  // the desktop window a frame is pinned to
  std::set<HWND> topmost_;
  LayerCheck layer_check_;
  IpcSticky ipc_sticky_;
};

}  // namespace tz::qt
