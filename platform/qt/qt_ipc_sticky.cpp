/*
 * Sends a window's sticky wish as an IPC command and repeats it on a timer until it succeeds or
 * the tries run out. Request stores the wish in wanted_ and starts one chain of Attempt calls per
 * window; each try reads the newest wish, and the end of the chain erases it.
 */
#include "platform/qt/qt_ipc_sticky.h"

#include <QTimer>
#include <string>

#include "platform/qt/qt_log.h"
#include "platform/qt/wm_ipc.h"

namespace tz::qt {

namespace {

// 25 tries have 24 pauses of 200 ms between them: about 4.8 s, plus the waits for answers.
constexpr int kAttempts = 25;
constexpr int kAttemptMilliseconds = 200;
constexpr int kAnswerMilliseconds = 1000;

std::string Command(x11::Window window, bool sticky) {
  return "[id=" + std::to_string(window) + "] " +
         (sticky ? "floating enable, sticky enable" : "sticky disable");
}

}  // namespace

void IpcSticky::Request(x11::Window window, bool sticky) {
  if (!x11::Available() || x11::Supported("_NET_WM_STATE_STICKY") ||
      !wm_ipc::SpeaksIpc(x11::ManagerName())) {
    return;
  }
  if (wm_ipc::SocketFromEnvironment().empty()) {
    if (sticky) {
      LogOnce(
          "the window manager keeps X11 windows on every workspace only through its IPC, and "
          "neither SWAYSOCK nor I3SOCK names its socket: the frame is not put on every workspace");
    }
    return;
  }
  const bool pending = wanted_.contains(window);
  wanted_[window] = sticky;
  // A running chain picks up the new value at its next try. A second chain could outlive the
  // entry, and wanted_[window] would then recreate it as false.
  if (!pending) Attempt(window, kAttempts);
}

void IpcSticky::Attempt(x11::Window window, int attempts_left) {
  const bool sticky = wanted_[window];
  wm_ipc::CommandResult result{false, "the frame was not shown"};
  if (x11::Mapped(window)) {
    result = wm_ipc::RunCommand(wm_ipc::SocketFromEnvironment(), Command(window, sticky),
                                kAnswerMilliseconds);
  }
  if (!result.success && attempts_left > 1) {
    QTimer::singleShot(kAttemptMilliseconds, this,
                       [this, window, attempts_left] { Attempt(window, attempts_left - 1); });
    return;
  }
  wanted_.erase(window);
  if (!result.success) {
    LogOnce(
        std::string("the window manager's IPC did not ") +
        (sticky ? "put the frame on every workspace: " : "take the frame off every workspace: ") +
        result.error);
  }
}

}  // namespace tz::qt
