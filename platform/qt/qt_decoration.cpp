/*
 * Keeps one process-wide record of the last known frame extents: shown windows feed it, and the
 * estimate for a window not yet shown falls back on it.
 */
#include "platform/qt/qt_decoration.h"

#include <optional>

namespace tz::qt {

namespace {

// Long enough for a window manager that answers at once; one that does not answer is not
// waited for again.
constexpr int kAnswerMilliseconds = 300;

std::optional<x11::FrameExtents>& LastSeen() {
  static std::optional<x11::FrameExtents> seen;
  return seen;
}

bool& Unanswered() {
  static bool unanswered = false;
  return unanswered;
}

}  // namespace

x11::FrameExtents ExpectedDecoration(QWidget& window) {
  const int wait = Unanswered() ? 0 : kAnswerMilliseconds;
  if (auto extents = x11::FrameExtentsOf(window.winId(), wait)) {
    LastSeen() = extents;
    return *extents;
  }
  // Only a manager that claims to support the request and still gives nothing within the wait
  // counts as silent; later calls then pass a wait of 0.
  if (wait > 0 && x11::Supported("_NET_REQUEST_FRAME_EXTENTS")) Unanswered() = true;
  return LastSeen().value_or(x11::FrameExtents{});
}

void LearnDecoration(const QWidget& window) {
  if (!window.isVisible()) return;
  if (auto extents = x11::FrameExtentsOf(window.winId(), 0)) {
    LastSeen() = extents;
    return;
  }
  const QRect frame = window.frameGeometry(), client = window.geometry();
  // Equal rectangles carry no margins, so the earlier record is kept instead of being overwritten
  // with zeros.
  if (frame == client) return;
  LastSeen() = x11::FrameExtents{client.left() - frame.left(), frame.right() - client.right(),
                                 client.top() - frame.top(), frame.bottom() - client.bottom()};
}

}  // namespace tz::qt
