// Frames on every workspace through the IPC of i3 and sway, where the window manager's EWMH
// support has no sticky state (sway's XWayland has neither that nor workspaces). There a
// window is sticky only while it floats, so it is asked to float as well.
#pragma once

#include <QObject>
#include <map>

#include "platform/qt/x11.h"

namespace tz::qt {

class IpcSticky : public QObject {
 public:
  // Asks for the window to be on every workspace or on its own again, when the window manager
  // needs its IPC for that; says once what could not be done.
  void Request(x11::Window window, bool sticky);

 private:
  // The window manager knows a window only once it has mapped it: a refused command is tried
  // again a few times.
  void Attempt(x11::Window window, int attempts_left);

  std::map<x11::Window, bool> wanted_;
};

}  // namespace tz::qt
