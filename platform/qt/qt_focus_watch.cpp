#include "platform/qt/qt_focus_watch.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>

#include "platform/qt/x11.h"

namespace tz::qt {

namespace {

// A top-level window with a title bar: a dialog, a message box, the help window. The frame has
// none, and keeps the focus it is given (it is shown without taking it in its modes).
bool IsDialog(const QWidget& widget) {
  const Qt::WindowType type = widget.windowType();
  return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
         !widget.windowFlags().testFlag(Qt::FramelessWindowHint) &&
         !widget.testAttribute(Qt::WA_ShowWithoutActivating);
}

// The program's visible top-level window with that X window id.
QWidget* OwnWindow(x11::Window id) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->internalWinId() == id) return widget;
  }
  return nullptr;
}

// The visible window without a title bar: the frame.
QWidget* Frame() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowType() == Qt::Window &&
        widget->windowFlags().testFlag(Qt::FramelessWindowHint)) {
      return widget;
    }
  }
  return nullptr;
}

class FocusFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !IsDialog(*widget)) return false;
    if (event->type() == QEvent::Hide) {
      Closed(*widget);
    } else {
      // The show event comes before the map request; the focus is given after it.
      QTimer::singleShot(0, widget, [this, widget] { Opened(*widget); });
    }
    return false;
  }

 private:
  void Opened(QWidget& dialog) {
    const x11::Window id = dialog.winId();
    if (!dialog.isVisible() || !x11::Unmanaged(id)) return;
    QWidget* before = OwnWindow(x11::FocusWindow());
    focus_before_[&dialog] = before != &dialog ? before : nullptr;
    x11::Focus(id);
  }

  void Closed(QWidget& dialog) {
    const auto it = focus_before_.find(&dialog);
    if (it == focus_before_.end()) return;
    const QPointer<QWidget> before = it->second;
    focus_before_.erase(it);
    if (!x11::Unmanaged(dialog.winId())) return;
    QWidget* next = before != nullptr && before->isVisible() ? before.data() : Frame();
    if (next != nullptr) x11::Focus(next->winId());
  }

  // The window that had the focus when each dialog was given it.
  std::map<QWidget*, QPointer<QWidget>> focus_before_;
};

}  // namespace

void FocusBeforePopup(QWidget& window) {
  if (!x11::Available() || QWidget::find(static_cast<WId>(x11::FocusWindow())) != nullptr) return;
  x11::Focus(window.winId());
  // The toolkit's wait for the focus to come back ends with the focus event.
  x11::Sync();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void InstallFocusWatch() {
  if (!x11::Available()) return;
  qApp->installEventFilter(new FocusFilter(qApp));
}

}  // namespace tz::qt
