#include "platform/qt/qt_dialog_widgets.h"

#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace tz::qt {

namespace {

// The caption stands this many pixels from the frame's left edge, with a gap on either side.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

}  // namespace

FrameWidget::FrameWidget(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  setFocusPolicy(Qt::NoFocus);
}

void FrameWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int edge = metrics.height() / 2;
  // Etched: a dark line with a light one beside it, inside and below.
  const QRect outer = rect().adjusted(0, edge, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(outer.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(outer.adjusted(1, 1, 0, 0));
  if (title().isEmpty()) return;
  const int width = metrics.horizontalAdvance(title());
  const QRect caption(kCaptionIndent, 0, width + 2 * kCaptionGap, metrics.height());
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

void SetTabOrder(std::vector<std::pair<int, QWidget*>> widgets) {
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < widgets.size(); ++i) {
    QWidget::setTabOrder(widgets[i - 1].second, widgets[i].second);
  }
}

// QWidget::setWindowFlags would make a new X window; the window's own flags change its hints in
// place.
void RemoveCloseFunction(QWidget& window) {
  QWindow* handle = window.windowHandle();
  if (handle == nullptr) return;
  handle->setFlags(handle->flags() & ~Qt::WindowCloseButtonHint);
}

}  // namespace tz::qt
