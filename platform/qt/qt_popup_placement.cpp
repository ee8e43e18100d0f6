#include "platform/qt/qt_popup_placement.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <vector>

#include "platform/qt/qt_decoration.h"
#include "platform/qt/x11_xinerama.h"
#include "platform/runtime.h"

namespace tz::qt {

namespace {

bool XineramaOnly() {
  return QGuiApplication::screens().size() <= 1 && x11::XineramaHeads().size() > 1;
}

QRect ToQRect(const platform::PixelRect& r) {
  return {r.left, r.top, r.width, r.height};
}

// `start` on one axis for a length, flipped to end at `flipped` when it would pass the head's
// far edge, and kept inside the head.
int Fit(int start, int flipped, int length, int head_start, int head_length) {
  if (start + length > head_start + head_length) start = flipped - length;
  return std::clamp(start, head_start, std::max(head_start, head_start + head_length - length));
}

// A menu at the pointer, opening right and down unless the head ends first; a submenu beside
// the item that opened it.
QPoint MenuCorner(const QMenu& menu) {
  const std::vector<platform::PixelRect> monitors = platform::Screen().Monitors();
  const QSize size = menu.size();
  const auto* parent = qobject_cast<const QMenu*>(menu.parentWidget());
  if (parent != nullptr && parent->isVisible() && parent->activeAction() != nullptr) {
    const QRect item =
        parent->actionGeometry(parent->activeAction()).translated(parent->geometry().topLeft());
    const QRect head = ToQRect(platform::MonitorAt(monitors, item.center().x(), item.center().y()));
    const QRect outer = parent->geometry();
    return {Fit(outer.right() + 1, outer.left(), size.width(), head.x(), head.width()),
            Fit(item.top(), item.bottom() + 1, size.height(), head.y(), head.height())};
  }
  const QPoint pointer = QCursor::pos();
  const QRect head = ToQRect(platform::MonitorAt(monitors, pointer.x(), pointer.y()));
  return {Fit(pointer.x(), pointer.x(), size.width(), head.x(), head.width()),
          Fit(pointer.y(), pointer.y(), size.height(), head.y(), head.height())};
}

// A dialog centred over its owner by its outer size, inside the head that holds most of the
// owner.
QPoint DialogPlace(QWidget& dialog, const QWidget& owner) {
  const QRect area = owner.frameGeometry();
  const x11::FrameExtents d = ExpectedDecoration(dialog);
  const QSize outer = dialog.size() + QSize(d.left + d.right, d.top + d.bottom);
  const platform::PixelRect owner_rect{area.x(), area.y(), area.width(), area.height()};
  const QRect head = ToQRect(platform::MonitorOf(platform::Screen().Monitors(), owner_rect));
  const int x = area.x() + (area.width() - outer.width()) / 2;
  const int y = area.y() + (area.height() - outer.height()) / 2;
  return QPoint(Fit(x, x, outer.width(), head.x(), head.width()),
                Fit(y, y, outer.height(), head.y(), head.height())) +
         QPoint(d.left, d.top);
}

class PopupPlacement : public QObject {
 public:
  PopupPlacement() : QObject(qApp) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) return false;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
      if (XineramaOnly()) menu->move(MenuCorner(*menu));
    } else if (auto* dialog = qobject_cast<QDialog*>(widget);
               dialog != nullptr && qobject_cast<QMessageBox*>(dialog) == nullptr &&
               dialog->parentWidget() != nullptr) {
      dialog->move(DialogPlace(*dialog, *dialog->parentWidget()->window()));
    }
    return false;
  }
};

}  // namespace

void InstallPopupPlacement() {
  new PopupPlacement;
}

}  // namespace tz::qt
