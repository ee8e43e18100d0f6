// The widgets that stand for the frame window, its picture boxes and its image control.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace tz::qt {

class QtFormPeer;

// A mouse press reported into the model: the forms model's button codes and shift state,
// position in twips.
void ReportMouseDown(forms::Control* control, QMouseEvent* event,
                     const std::function<void(int, int, float, float)>& input);
// Where on the screen the last press that ReportMouseDown reported was made.
QPoint LastMousePress();

// The top-level window of a form. A sizable form without a title bar draws its own raised
// border, the same width on every side; dragging it resizes the window.
class FormWindow : public QWidget {
 public:
  FormWindow(QtFormPeer& peer, Qt::WindowFlags flags, int border);
  QWidget* Client() const { return client_; }
  int Border() const { return border_; }
  void Detach() { peer_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Files dragged from the desktop (XDND): taken when the form has a handler for them.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  Qt::Edges EdgesAt(QPoint position) const;
  void RunOwnResizeLoop(Qt::Edges edges, QPoint global_start);

  QtFormPeer* peer_;
  QWidget* client_;
  int border_;
  // Our own resize loop, where the window manager offers none.
  Qt::Edges resizing_ = {};
  QPoint resize_start_;
  QRect resize_start_geometry_;
};

// A picture box: its background colour and its picture at natural size in the top-left corner.
class BoxWidget : public QWidget {
 public:
  BoxWidget(forms::PictureBox& box, QWidget* parent);
  void Detach() { box_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  forms::PictureBox* box_;
};

// An image control: a sunken 2-pixel border and the picture stretched smoothly over the rest.
// The picture is kept at the size shown, so repainting and moving never scale again; at the
// size the picture holds, that is the picture's own image, not a copy. A bitmap from a file is
// held at no more than the size shown; shown larger, it is stretched at once and decoded from
// its file again once the size has stayed for a moment, so that a resize never waits for it.
class ImageWidget : public QWidget {
 public:
  ImageWidget(forms::Image& image, QWidget* parent);
  void Detach() { image_ = nullptr; }
  void PictureChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void DecodeLarger();

  forms::Image* image_;
  QImage shown_;
  bool shown_valid_ = false;
  QTimer* larger_;  // runs out when the size shown has stayed for a moment
};

QFont ToQFont(const forms::Font& font);

}  // namespace tz::qt
