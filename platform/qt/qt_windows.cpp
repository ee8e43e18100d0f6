#include "platform/qt/qt_windows.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/forms/controls.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_log.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/x11.h"
#include "platform/text.h"

namespace tz::qt {

namespace {

constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_TABSTOP = 0x00010000;
constexpr int kPointerPollMilliseconds = 10;
// A window manager that has just announced itself takes the windows that were there first.
constexpr int kNewManagerMilliseconds = 1000;
const std::vector<std::string> kPinnedStates = {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY",
                                                "_NET_WM_STATE_SKIP_TASKBAR",
                                                "_NET_WM_STATE_SKIP_PAGER"};

// Follows the mouse with the window until the left button is released, where no window
// manager runs the move.
class OwnMoveLoop : public QObject {
 public:
  // The window follows the pointer's way from the press, however late the loop starts.
  OwnMoveLoop(QWidget& window, QPoint press)
      : window_(window), start_pointer_(press), start_window_(window.geometry()) {}

  void Run() {
    qApp->installEventFilter(this);
    window_.grabMouse();
    loop_.exec();
    window_.releaseMouse();
    qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The client area is placed, as everywhere: where a window manager decorates the window
      // anyway, its frame's position is known only after the manager has answered.
      window_.setGeometry(
          start_window_.translated(mouse->globalPosition().toPoint() - start_pointer_));
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      loop_.quit();
      return true;
    }
    return false;
  }

 private:
  QWidget& window_;
  QPoint start_pointer_;
  QRect start_window_;
  QEventLoop loop_;
};

// Waits, handling events, until the left button is up.
void WaitForLeftButtonRelease() {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
    if (!x11::ButtonDown(1)) loop.quit();
  });
  poll.start(kPointerPollMilliseconds);
  loop.exec();
}

void RunMoveLoop(HWND hwnd) {
  QPointer<QWidget> window = QtForms::PeerOf(hwnd)->Window();
  const QPoint press = LastMousePress();
  if (x11::Available() && !x11::ButtonDown(1)) return;  // the click is already over
  if (!RunWindowManagerLoop(*window, x11::kMove, press)) OwnMoveLoop(*window, press).Run();
  // The form may have been unloaded meanwhile.
  if (QtFormPeer* peer = QtForms::PeerOf(hwnd); peer != nullptr && window != nullptr) {
    peer->MoveResizeLoopEnded();
  }
}

Qt::Edges EdgesOf(int direction) {
  switch (direction) {
    case x11::kSizeTopLeft:
      return Qt::TopEdge | Qt::LeftEdge;
    case x11::kSizeTop:
      return Qt::TopEdge;
    case x11::kSizeTopRight:
      return Qt::TopEdge | Qt::RightEdge;
    case x11::kSizeRight:
      return Qt::RightEdge;
    case x11::kSizeBottomRight:
      return Qt::BottomEdge | Qt::RightEdge;
    case x11::kSizeBottom:
      return Qt::BottomEdge;
    case x11::kSizeBottomLeft:
      return Qt::BottomEdge | Qt::LeftEdge;
    default:
      return Qt::LeftEdge;
  }
}

// The compositor's own move or resize of a native Wayland window. It runs after the call
// returns, and the client is not told when it ends.
bool RunCompositorLoop(QWidget& window, int direction) {
  QWindow* handle = window.windowHandle();
  if (handle == nullptr) return false;
  return direction == x11::kMove ? handle->startSystemMove()
                                 : handle->startSystemResize(EdgesOf(direction));
}

// A native Wayland window cannot choose its layer.
void SayModesUnavailable() {
  if (!NativeWayland()) return;
  LogOnce(
      "the display modes (always in front, always behind) are not available to a native "
      "Wayland window; an X display (XWayland) gives them");
}

bool TitleMatches(x11::Window window, const char* title) {
  return title == nullptr || text::ToAnsi(text::FromUtf8(x11::Title(window))) == title;
}

bool ClassMatches(x11::Window window, const char* class_name) {
  return class_name == nullptr || x11::ClassName(window) == class_name;
}

// Without an X display, the program's own windows are all there is.
HWND FindOwnWindow(const char* class_name, const char* title) {
  if (class_name != nullptr && std::string(class_name) != "tazel") return 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const HWND hwnd = static_cast<HWND>(widget->winId());
    if (QtForms::PeerOf(hwnd) == nullptr) continue;
    if (title == nullptr || text::ToAnsi(FromQString(widget->windowTitle())) == title) return hwnd;
  }
  return 0;
}

}  // namespace

bool NativeWayland() {
  return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

bool RunWindowManagerLoop(QWidget& window, int direction, QPoint press) {
  if (NativeWayland()) return RunCompositorLoop(window, direction);
  // weston's resize of an X11 window without a title bar grows it by twice the pointer's way
  // and does not shrink it (a bare Qt window alike): the backend's own loop resizes there.
  if (direction != x11::kMove && x11::ManagerName() == "Weston WM") return false;
  const x11::Window id = window.winId();
  // The window manager counts in the screen's device pixels.
  const QPoint root = (QPointF(press) * window.devicePixelRatioF()).toPoint();
  if (!x11::StartMoveResize(id, direction, root.x(), root.y())) return false;
  WaitForLeftButtonRelease();
  x11::EndMoveResize(id);
  return true;
}

QtWindows::QtWindows() {
  // The states of a window that was mapped while no manager ran are in its property, which a
  // manager reads when it takes the window; a manager that replaces another is asked again.
  x11::OnManagerStarted([this] {
    QTimer::singleShot(kNewManagerMilliseconds, &layer_check_, [this] { ApplyLayersAgain(); });
  });
}

QtWindows::~QtWindows() {
  x11::OnManagerStarted(nullptr);
}

void QtWindows::ApplyLayersAgain() {
  for (const auto& [hwnd, parent] : parents_) {
    if (QtForms::PeerOf(hwnd) == nullptr) continue;
    if (parent == 0) {
      Unpin(hwnd, false);
      continue;
    }
    x11::ChangeStates(static_cast<x11::Window>(hwnd), kPinnedStates, true);
    x11::SetDesktop(static_cast<x11::Window>(hwnd), x11::kAllDesktops);
    ipc_sticky_.Request(static_cast<x11::Window>(hwnd), true);
    layer_check_.Expect(static_cast<x11::Window>(hwnd), Layer::Below);
  }
  for (HWND hwnd : topmost_) {
    if (QtForms::PeerOf(hwnd) == nullptr || LayerOf(hwnd) != Layer::Above) continue;
    x11::ChangeStates(static_cast<x11::Window>(hwnd), {"_NET_WM_STATE_ABOVE"}, true);
    layer_check_.Expect(static_cast<x11::Window>(hwnd), Layer::Above);
  }
}

BOOL QtWindows::ReleaseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  return TRUE;
}

LRESULT QtWindows::SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM) {
  QtFormPeer* peer = QtForms::PeerOf(hwnd);
  if (peer == nullptr || peer->Window() == nullptr) return 0;
  if (msg == platform::WM_NCLBUTTONDOWN && wparam == platform::HTCAPTION) {
    RunMoveLoop(hwnd);
  }
  return 0;
}

LONG QtWindows::GetWindowLongA(HWND hwnd, int index) {
  if (index != platform::GWL_STYLE) return 0;
  if (auto it = styles_.find(hwnd); it != styles_.end()) return it->second;
  // Command buttons start with a caption that may wrap, as the runtime creates them.
  if (dynamic_cast<forms::CommandButton*>(QtForms::ControlOf(hwnd)) != nullptr) {
    return WS_CHILD | WS_VISIBLE | WS_TABSTOP | platform::BS_MULTILINE;
  }
  return 0;
}

LONG QtWindows::SetWindowLongA(HWND hwnd, int index, LONG value) {
  const LONG previous = GetWindowLongA(hwnd, index);
  if (index == platform::GWL_STYLE) styles_[hwnd] = value;
  return previous;
}

HMENU QtWindows::GetSystemMenu(HWND hwnd, BOOL) {
  return QtForms::PeerOf(hwnd) != nullptr ? static_cast<HMENU>(hwnd) : 0;
}

BOOL QtWindows::RemoveMenu(HMENU menu, UINT item, UINT flags) {
  QtFormPeer* peer = QtForms::PeerOf(static_cast<HWND>(menu));
  if (peer == nullptr || item != platform::SC_CLOSE || flags != platform::MF_BYCOMMAND) {
    return FALSE;
  }
  peer->DisableClose();
  return TRUE;
}

HWND QtWindows::FindWindowA(const char* class_name, const char* window_name) {
  const bool desktop_shell = class_name == nullptr && window_name != nullptr &&
                             text::FromAnsi(window_name) == platform::kProgramManagerTitle;
  // Looked for to pin a frame behind every window, which a Wayland client cannot.
  if (desktop_shell) SayModesUnavailable();
  if (!x11::Available()) return FindOwnWindow(class_name, window_name);
  for (x11::Window window : x11::TopLevelWindows()) {
    if (ClassMatches(window, class_name) && TitleMatches(window, window_name)) {
      return static_cast<HWND>(window);
    }
  }
  // The desktop shell's window: the desktop's own window where a desktop draws one, else the
  // root window, which lies behind every window as well.
  if (desktop_shell) {
    const x11::Window desktop = x11::DesktopWindow();
    return static_cast<HWND>(desktop != 0 ? desktop : x11::Root());
  }
  return 0;
}

HWND QtWindows::SetParent(HWND child, HWND new_parent) {
  QtFormPeer* peer = QtForms::PeerOf(child);
  if (peer == nullptr) return 0;
  const HWND previous = parents_[child];
  parents_[child] = new_parent;
  const auto window = static_cast<x11::Window>(child);
  if (new_parent != 0) {
    // Pinned to the desktop: below every ordinary window, on every workspace, in no taskbar.
    x11::ChangeStates(window, kPinnedStates, true);
    x11::SetDesktop(window, x11::kAllDesktops);
    ipc_sticky_.Request(window, true);
  } else {
    Unpin(child, previous != 0);
    if (previous != 0) ipc_sticky_.Request(window, false);
  }
  layer_check_.Expect(window, LayerOf(child));
  return previous;
}

void QtWindows::Unpin(HWND hwnd, bool was_pinned) {
  const auto window = static_cast<x11::Window>(hwnd);
  x11::ChangeStates(window, {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY"}, false);
  if (QtForms::PeerOf(hwnd)->Model().Style().ShowInTaskbar) {
    x11::ChangeStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, false);
  }
  if (was_pinned || x11::Desktop(window) == x11::kAllDesktops) {
    x11::SetDesktop(window, x11::CurrentDesktop());
  }
}

BOOL QtWindows::SetWindowPos(HWND hwnd, HWND insert_after, int, int, int, int, UINT flags) {
  QtFormPeer* peer = QtForms::PeerOf(hwnd);
  if (peer == nullptr) return FALSE;
  const auto window = static_cast<x11::Window>(hwnd);
  if (insert_after == platform::HWND_TOPMOST) {
    SayModesUnavailable();
    topmost_.insert(hwnd);
    x11::ChangeStates(window, {"_NET_WM_STATE_ABOVE"}, true);
    layer_check_.Expect(window, LayerOf(hwnd));
  } else if (insert_after == platform::HWND_NOTOPMOST) {
    topmost_.erase(hwnd);
    x11::ChangeStates(window, {"_NET_WM_STATE_ABOVE"}, false);
    layer_check_.Expect(window, LayerOf(hwnd));
  }
  if ((flags & platform::SWP_SHOWWINDOW) != 0 && !peer->Model().Visible()) {
    if ((flags & platform::SWP_NOACTIVATE) != 0) peer->ShowWithoutActivating();
    peer->Model().SetVisible(true);
  }
  return TRUE;
}

Layer QtWindows::LayerOf(HWND hwnd) const {
  if (auto it = parents_.find(hwnd); it != parents_.end() && it->second != 0) return Layer::Below;
  return topmost_.contains(hwnd) ? Layer::Above : Layer::Normal;
}

}  // namespace tz::qt
