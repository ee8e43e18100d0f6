#include "platform/qt/qt_map_watch.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_log.h"
#include "platform/qt/x11.h"

namespace tz::qt {

namespace {

// Pauses before each look: the window is asked for again at every look but the last, after
// which it is left to the manager.
constexpr int kLooksMilliseconds[] = {500, 1000, 2000, 4000, 8000};
constexpr const char* kWatched = "_tazel_map_watched";

// One shown window, looked at until it is mapped, hidden or gone.
class MapWatch : public QObject {
 public:
  // A window shown again while it is still watched keeps its one watch.
  static void Start(QWidget& window) {
    if (!window.property(kWatched).toBool()) new MapWatch(window);
  }

 private:
  explicit MapWatch(QWidget& window) : QObject(qApp), window_(&window) {
    window.setProperty(kWatched, true);
    Next();
  }
  ~MapWatch() override {
    if (window_ != nullptr) window_->setProperty(kWatched, false);
  }

  void Next() {
    QTimer::singleShot(kLooksMilliseconds[look_++], this, [this] { Look(); });
  }

  // A window that the program has hidden or minimised since, that the manager shows, or that
  // the manager hides on purpose (minimised by the user, on another workspace) is not asked
  // for: a map request would undo the user's minimise.
  bool Unwanted() const {
    if (window_ == nullptr || !window_->isVisible() || window_->isMinimized()) return true;
    return x11::Mapped(window_->winId()) || x11::HiddenByManager(window_->winId());
  }

  void Look() {
    if (Unwanted()) {
      deleteLater();
      return;
    }
    if (look_ == std::size(kLooksMilliseconds)) {
      LogOnce("the window manager has not shown a window after asking again; no more asking");
      deleteLater();
      return;
    }
    LogOnce("the window manager has not shown a window yet; asking it again");
    x11::Map(window_->winId());
    Next();
  }

  QPointer<QWidget> window_;
  std::size_t look_ = 0;
};

class ShowFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget != nullptr && widget->isWindow() && Managed(*widget)) MapWatch::Start(*widget);
    }
    return false;
  }

 private:
  static bool Managed(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           !widget.testAttribute(Qt::WA_X11NetWmWindowTypeDND);
  }
};

}  // namespace

void InstallMapWatch() {
  if (!x11::Available()) return;
  qApp->installEventFilter(new ShowFilter(qApp));
}

}  // namespace tz::qt
