/*
 * Turns Qt's paint, mouse, resize, close and drop events into calls on the forms model, and paints
 * the model's colours and pictures back. FormWindow puts a border of its own around a client
 * widget and tells its peer about placement, closing and dropped files; BoxWidget and ImageWidget
 * draw a picture and pass presses on through ReportMouseDown, which converts pixels to twips. A
 * drag on the border is offered to the window manager first, and only if that fails do the
 * window's own move and release handlers carry out the resize. ImageWidget keeps its last
 * rendering and has a bitmap decoded larger once the size has settled. The handlers test their
 * pointers to peer and model for null and then do without them.
 */
#include "platform/qt/qt_widgets.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/qt/qt_color.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_windows.h"
#include "platform/qt/x11.h"
#include "platform/runtime.h"

namespace tz::qt {

namespace {

// Where the last press reported into the model was made, on the screen.
QPoint last_press;

// Corners take this many pixels along each edge, so that they are easy to grab.
constexpr int kCornerGrip = 12;

// Buttons without a code give 0, on which ReportMouseDown stops before calling the model.
int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return forms::vbLeftButton;
    case Qt::RightButton:
      return forms::vbRightButton;
    case Qt::MiddleButton:
      return forms::vbMiddleButton;
    default:
      return 0;
  }
}

// The codes are bits that add up: Shift with Control gives 1 | 2 = 3.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

// One ring of a three-dimensional edge: `light` on the top and left, `dark` on the bottom and
// right.
void DrawRing(QPainter& painter, const QRect& r, const QColor& light, const QColor& dark) {
  // The dark sides are painted after the light ones, so the top right and bottom left corner
  // pixels, which both cover, end up dark.
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

const QColor kFace(192, 192, 192);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(64, 64, 64);

// The window manager's resize direction for the edges under the mouse.
int ResizeDirection(Qt::Edges edges) {
  // At least one edge must be set: an empty set would fall through to the last line and come out
  // as a resize from the right. mousePressEvent returns before calling this when there is none.
  const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
  if (edges & Qt::TopEdge)
    return left ? x11::kSizeTopLeft : right ? x11::kSizeTopRight : x11::kSizeTop;
  if (edges & Qt::BottomEdge) {
    return left ? x11::kSizeBottomLeft : right ? x11::kSizeBottomRight : x11::kSizeBottom;
  }
  return left ? x11::kSizeLeft : x11::kSizeRight;
}

}  // namespace

// In screen pixels; it stays after the release, until the next press, and is (0, 0) before the
// first.
QPoint LastMousePress() {
  return last_press;
}

void ReportMouseDown(forms::Control* control, QMouseEvent* event,
                     const std::function<void(int, int, float, float)>& input) {
  if (control == nullptr) return;
  // Stored before `input` runs, so that code called from there already gets this press from
  // LastMousePress.
  last_press = event->globalPosition().toPoint();
  const int button = ButtonCode(event->button());
  if (button == 0) return;
  // The position is relative to the widget. At 96 dpi a pixel is 1440 / 96 = 15 twips, so a press
  // 10 pixels from the left is reported as 150.
  const float x = static_cast<float>(event->position().x()) * platform::Screen().TwipsPerPixelX();
  const float y = static_cast<float>(event->position().y()) * platform::Screen().TwipsPerPixelY();
  input(button, ShiftCode(event->modifiers()), x, y);
}

// Qt tries the families in order, so the font's own name comes first and the general fallbacks
// last.
QFont ToQFont(const forms::Font& font) {
  QFont qfont;
  const QString name = ToQString(font.Name);
  QStringList families{name};
  // Japanese Windows faces and their counterparts on a Linux desktop.
  if (name == QStringLiteral("ＭＳ Ｐゴシック") || name == QStringLiteral("MS PGothic")) {
    // Replaces the list, so that the full-width spelling of the name is looked up under its Latin
    // one.
    families = {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")};
  } else if (name == QStringLiteral("ＭＳ ゴシック") || name == QStringLiteral("MS Gothic")) {
    families = {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")};
  }
  families << QStringLiteral("IPAPGothic") << QStringLiteral("Noto Sans CJK JP")
           << QStringLiteral("sans-serif");
  qfont.setFamilies(families);
  // Qt takes only sizes above zero, so an unset size becomes 9 points. Points follow the screen's
  // logical dpi, so text grows with it.
  qfont.setPointSizeF(font.Size > 0 ? font.Size : 9);
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setStrikeOut(font.Strikethru);
  return qfont;
}

FormWindow::FormWindow(QtFormPeer& peer, Qt::WindowFlags flags, int border)
    : QWidget(nullptr, flags), peer_(&peer), client_(new QWidget(this)), border_(border) {
  // Without tracking, moves arrive only while a button is down, and the cursor could not change as
  // the mouse passes over the border.
  setMouseTracking(border_ > 0);
  client_->move(border_, border_);
  // Drops on the picture and the frame come here too: the controls take none of their own.
  setAcceptDrops(static_cast<bool>(peer.Model().FilesDropped));
}

void FormWindow::paintEvent(QPaintEvent*) {
  if (border_ == 0) return;
  QPainter painter(this);
  const QRect outer = rect();
  // The two rings take the outer two pixels; the rest of the border keeps this face colour, and
  // the client widget covers the middle.
  painter.fillRect(outer, kFace);
  DrawRing(painter, outer, kFace, kDarkShadow);
  DrawRing(painter, outer.adjusted(1, 1, -1, -1), kHighlight, kShadow);
}

void FormWindow::resizeEvent(QResizeEvent*) {
  // A window narrower than its two borders would give a negative size, hence the lower bound of 0.
  // With a border of 4, a width of 100 leaves the client 92.
  client_->resize(std::max(0, width() - 2 * border_), std::max(0, height() - 2 * border_));
  if (peer_ != nullptr) peer_->WindowPlaced();
}

void FormWindow::moveEvent(QMoveEvent*) {
  if (peer_ != nullptr) peer_->WindowPlaced();
}

// Empty for a point inside the border, even one close to a corner: the corner grip only widens
// what already lies on an edge.
Qt::Edges FormWindow::EdgesAt(QPoint p) const {
  Qt::Edges edges;
  const bool left = p.x() < border_, right = p.x() >= width() - border_;
  const bool top = p.y() < border_, bottom = p.y() >= height() - border_;
  if (!(left || right || top || bottom)) return edges;
  // With a border of 4, the point (8, 2) is on the top edge and within 12 pixels of the left side,
  // so it gives top and left, a corner; (8, 50) in a window 100 high gives nothing.
  if (left || ((top || bottom) && p.x() < kCornerGrip)) edges |= Qt::LeftEdge;
  if (right || ((top || bottom) && p.x() >= width() - kCornerGrip)) edges |= Qt::RightEdge;
  if (top || ((left || right) && p.y() < kCornerGrip)) edges |= Qt::TopEdge;
  if (bottom || ((left || right) && p.y() >= height() - kCornerGrip)) edges |= Qt::BottomEdge;
  return edges;
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  const Qt::Edges edges = EdgesAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || edges == Qt::Edges()) return;
  // The window manager's loop may outlast this window. `self` turns null when the window is
  // deleted, and must be tested before `peer_`, which is a member of it.
  QPointer<FormWindow> self(this);
  if (!RunWindowManagerLoop(*this, ResizeDirection(edges), event->globalPosition().toPoint())) {
    RunOwnResizeLoop(edges, event->globalPosition().toPoint());
  } else if (self != nullptr && peer_ != nullptr) {
    peer_->MoveResizeLoopEnded();
  }
}

// Returns at once: it only records the start and grabs the mouse, so that moves outside the window
// still arrive. mouseMoveEvent then resizes until mouseReleaseEvent ends it.
void FormWindow::RunOwnResizeLoop(Qt::Edges edges, QPoint global_start) {
  resizing_ = edges;
  // Kept in screen coordinates, since the window's own origin moves while its left or top edge is
  // dragged. Each move is computed from this start, so clamping at the smallest size leaves no
  // accumulated error.
  resize_start_ = global_start;
  resize_start_geometry_ = geometry();
  grabMouse();
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  // With no resize of its own under way, a move only picks the cursor for the edges under the
  // mouse.
  if (resizing_ == Qt::Edges()) {
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    const bool diagonal =
        edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    const bool antidiagonal =
        edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge);
    if (diagonal)
      setCursor(Qt::SizeFDiagCursor);
    else if (antidiagonal)
      setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
      setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
      setCursor(Qt::SizeVerCursor);
    else
      unsetCursor();
    return;
  }
  // The edges opposite the dragged ones stay where they are, and the window stops at its
  // smallest size, as a window manager's resize does.
  const QPoint delta = event->globalPosition().toPoint() - resize_start_;
  // A default QSize is (-1, -1), so without a peer the smallest size becomes 1 by 1.
  const QSize least = (peer_ != nullptr ? peer_->SmallestSize() : QSize()).expandedTo(QSize(1, 1));
  QRect r = resize_start_geometry_;
  if (resizing_ & Qt::LeftEdge) {
    // QRect's right() is left + width - 1, hence the 1 added. From left 100 and width 200, right
    // is 299; with a least width of 50 the left edge stops at 299 + 1 - 50 = 250.
    r.setLeft(std::min(r.left() + delta.x(), r.right() + 1 - least.width()));
  }
  if (resizing_ & Qt::RightEdge) {
    r.setRight(std::max(r.right() + delta.x(), r.left() + least.width() - 1));
  }
  if (resizing_ & Qt::TopEdge) {
    r.setTop(std::min(r.top() + delta.y(), r.bottom() + 1 - least.height()));
  }
  if (resizing_ & Qt::BottomEdge) {
    r.setBottom(std::max(r.bottom() + delta.y(), r.top() + least.height() - 1));
  }
  // The resize and move events that follow report each step through WindowPlaced;
  // MoveResizeLoopEnded comes once, at the release.
  setGeometry(r);
}

void FormWindow::mouseReleaseEvent(QMouseEvent*) {
  if (resizing_ == Qt::Edges()) return;
  // Cleared before the peer is told, so that a move handled during that call is not taken for more
  // resizing.
  resizing_ = {};
  releaseMouse();
  if (peer_ != nullptr) peer_->MoveResizeLoopEnded();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The window is only hidden here; the model unloads the form, which deletes it later.
  event->ignore();
  // While closing is disabled the request ends here, and the model never hears of it.
  if (peer_ != nullptr && !peer_->CloseDisabled()) peer_->Model().InputClosed();
}

namespace {

// The local files that a drag carries, as full paths.
std::vector<Text> DroppedFiles(const QMimeData* data) {
  std::vector<Text> paths;
  if (data == nullptr) return paths;
  // Links that are not local files are skipped, so a drag with nothing else gives an empty list,
  // which both drag handlers take as a refusal.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(FromQString(url.toLocalFile()));
  }
  return paths;
}

}  // namespace

void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FormWindow::dropEvent(QDropEvent* event) {
  std::vector<Text> paths = DroppedFiles(event->mimeData());
  if (paths.empty() || peer_ == nullptr) return;
  event->acceptProposedAction();
  // Loaded once the drop has been answered: the load may show a message box, whose modal loop
  // must not keep the dragging program waiting for the end of its drop.
  QMetaObject::invokeMethod(
      this,
      [this, paths = std::move(paths)] {
        // Runs later from the event queue, with its own copy of the paths, as the event's data may
        // be gone. Qt drops the call if the window is deleted first; the peer may have changed
        // since, so it is tested again.
        if (peer_ != nullptr) peer_->Model().InputFilesDropped(paths);
      },
      Qt::QueuedConnection);
}

BoxWidget::BoxWidget(forms::PictureBox& box, QWidget* parent) : QWidget(parent), box_(&box) {}

void BoxWidget::paintEvent(QPaintEvent*) {
  if (box_ == nullptr) return;
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(static_cast<COLORREF>(box_->BackColor())));
  // The cast also gives null when there is no picture, and then only the background shows.
  if (auto* picture = dynamic_cast<const QtPicture*>(box_->Picture().get())) {
    picture->Draw(painter, QRect(QPoint(0, 0), picture->PixelSize()));
  }
}

void BoxWidget::mousePressEvent(QMouseEvent* event) {
  // ReportMouseDown returns on a null `box_` before it calls the lambda, which therefore need not
  // test it.
  ReportMouseDown(box_, event,
                  [this](int b, int s, float x, float y) { box_->InputMouseDown(b, s, x, y); });
}

namespace {

// How long the size shown stays before a bitmap is decoded again at it: longer than the steps of
// a border dragged by hand.
constexpr int kSettledMs = 300;

// The size the picture shows at inside the border: the whole of it when stretched.
QSize TargetSize(const forms::Image& image, const QtPicture& picture, QSize inside) {
  // Unstretched, this is the natural size, which may exceed `inside`; paintEvent clips the excess.
  return image.Stretch() ? inside : picture.PixelSize();
}

}  // namespace

ImageWidget::ImageWidget(forms::Image& image, QWidget* parent)
    : QWidget(parent), image_(&image), larger_(new QTimer(this)) {
  // The picture may be transparent or smaller than the widget, so Qt must still paint what lies
  // behind it.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  larger_->setSingleShot(true);
  larger_->setInterval(kSettledMs);
  connect(larger_, &QTimer::timeout, this, [this] { DecodeLarger(); });
}

void ImageWidget::DecodeLarger() {
  if (image_ == nullptr) return;
  // Picture, border and size are read afresh, since they may have changed while the timer ran.
  const auto* bitmap = dynamic_cast<const BitmapPicture*>(image_->Picture().get());
  const int border = image_->BorderStyle() == 1 ? 2 : 0;
  const QSize inside = rect().adjusted(border, border, -border, -border).size();
  if (bitmap == nullptr || inside.isEmpty()) return;
  const QSize target = TargetSize(*image_, *bitmap, inside);
  // After a successful decode the kept rendering is dropped, and the next paint renders from the
  // larger pixels. Otherwise the stretched one stays.
  if (bitmap->WantsLarger(target) && bitmap->DecodeLarger(target)) PictureChanged();
}

void ImageWidget::PictureChanged() {
  // The flag is needed besides the size: a new picture shown at the same size would otherwise pass
  // for the old one.
  shown_valid_ = false;
  shown_ = QImage();
  update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
  if (image_ == nullptr) return;
  QPainter painter(this);
  const int border = image_->BorderStyle() == 1 ? 2 : 0;
  if (border > 0) {
    // Dark on the top and left, the reverse of FormWindow's inner ring, so that the picture looks
    // sunken.
    DrawRing(painter, rect(), kShadow, kHighlight);
    DrawRing(painter, rect().adjusted(1, 1, -1, -1), kDarkShadow, kFace);
  }
  const auto* picture = dynamic_cast<const QtPicture*>(image_->Picture().get());
  const QRect inside = rect().adjusted(border, border, -border, -border);
  if (picture == nullptr || inside.isEmpty()) return;
  const QSize target = TargetSize(*image_, *picture, inside.size());
  // Repaints at an unchanged size reuse the kept image and skip the scaling.
  if (!shown_valid_ || shown_.size() != target) {
    shown_ = picture->Render(target);
    shown_valid_ = true;
    if (const auto* bitmap = dynamic_cast<const BitmapPicture*>(picture)) {
      // Comes before WantsLarger, whose answer depends on what the bitmap holds, and this call may
      // change that.
      bitmap->KeepShown(shown_);
      if (bitmap->WantsLarger(target)) larger_->start();  // again from the start at each size
    }
  }
  // Keeps an unstretched picture off the border: in a widget of 104 by 54 with a border of 2, only
  // the first 100 by 50 pixels of a larger picture show.
  painter.setClipRect(inside);
  painter.drawImage(inside.topLeft(), shown_);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  ReportMouseDown(image_, event,
                  [this](int b, int s, float x, float y) { image_->InputMouseDown(b, s, x, y); });
}

}  // namespace tz::qt
