/*
 * Centres a message box over an owner chosen at construction, or over the first monitor listed if
 * that owner is gone or has an empty frame. The position is worked out in showEvent, after the
 * base class call, because it depends on the final size.
 */
#include "platform/qt/qt_message_box.h"

#include <QApplication>

#include "platform/qt/qt_decoration.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_widgets.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace tz::qt {

namespace {

QWidget* Owner() {
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible()) return active;
  QWidget* frame = nullptr;
  // A titled form ends the search; an untitled one is only remembered, so the result is null when
  // no form is visible.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (dynamic_cast<FormWindow*>(window) == nullptr || !window->isVisible()) continue;
    if (!window->windowTitle().isEmpty()) return window;  // a dialog
    frame = window;
  }
  return frame;
}

}  // namespace

OwnedMessageBox::OwnedMessageBox(Icon icon, const QString& title, const QString& text)
    : QMessageBox(icon, title, text), owner_(Owner()) {}

void OwnedMessageBox::showEvent(QShowEvent* event) {
  OpenInFrontOfOwnWindows(*this);  // before the window is mapped
  QMessageBox::showEvent(event);   // which gives the box its size
  QRect area = owner_ != nullptr ? owner_->frameGeometry() : QRect();
  if (area.isEmpty()) {
    const platform::PixelRect primary = platform::Screen().Monitors().front();
    area = QRect(primary.left, primary.top, primary.width, primary.height);
  }
  const x11::FrameExtents d = ExpectedDecoration(*this);
  const QSize outer = size() + QSize(d.left + d.right, d.top + d.bottom);
  const QPoint corner(area.x() + (area.width() - outer.width()) / 2,
                      area.y() + (area.height() - outer.height()) / 2);
  // setGeometry places the area inside the decoration, hence the shift. With area x 100, width
  // 800, a box 300 wide and borders of 5, the corner is 345 and the box starts at 350.
  setGeometry(QRect(corner + QPoint(d.left, d.top), size()));
}

}  // namespace tz::qt
