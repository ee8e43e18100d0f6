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

// Pauses before each look; a window still unmapped after the last is left to the manager.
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
    if (look_ == std::size(kLooksMilliseconds)) {
      LogOnce("the window manager has not shown a window after asking again; it stays hidden");
      deleteLater();
      return;
    }
    QTimer::singleShot(kLooksMilliseconds[look_++], this, [this] { Look(); });
  }

  void Look() {
    if (window_ == nullptr || !window_->isVisible() || x11::Mapped(window_->winId())) {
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
