// Pictures of the Qt backend: each draws itself into a target rectangle.
#pragma once

#include <QImage>
#include <QPainter>

#include "platform/forms/picture.h"

namespace tz::qt {

class QtPicture : public forms::Picture {
 public:
  // The natural size in pixels.
  virtual QSize PixelSize() const = 0;
  // Draws the picture scaled to `target`, smoothly.
  virtual void Draw(QPainter& painter, const QRect& target) const = 0;
  // The natural size in twips: pixels at the screen's twips per pixel.
  forms::Twips Width() const override;
  forms::Twips Height() const override;
};

// A decoded bitmap (BMP, JPEG, an icon).
class BitmapPicture : public QtPicture {
 public:
  explicit BitmapPicture(QImage image) : image_(std::move(image)) {}
  QSize PixelSize() const override { return image_.size(); }
  void Draw(QPainter& painter, const QRect& target) const override;
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

}  // namespace tz::qt
