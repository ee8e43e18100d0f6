// Pictures of the Qt backend: each draws itself into a target rectangle.
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "platform/forms/picture.h"
#include "platform/pictures/metafile.h"

namespace tz::qt {

class QtPicture : public forms::Picture {
 public:
  // The natural size in pixels.
  virtual QSize PixelSize() const = 0;
  // The picture at exactly `size` pixels, scaled smoothly.
  virtual QImage Render(QSize size) const = 0;
  // Draws the picture scaled to `target`, smoothly.
  void Draw(QPainter& painter, const QRect& target) const;
  // The natural size in twips: pixels at the screen's twips per pixel.
  forms::Twips Width() const override;
  forms::Twips Height() const override;
};

// A decoded bitmap (BMP, JPEG, an icon). A picture larger than the screen holds fewer pixels
// than its natural size; it is drawn from what it holds.
class BitmapPicture : public QtPicture {
 public:
  explicit BitmapPicture(QImage image) : BitmapPicture(image, image.size()) {}
  BitmapPicture(QImage image, QSize natural) : image_(std::move(image)), natural_(natural) {}
  QSize PixelSize() const override { return natural_; }
  // At the size it holds, the bitmap's own image, shared rather than copied.
  QImage Render(QSize size) const override;
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  QSize natural_;
};

// A metafile, played once at the size it is first shown at and kept; a smaller size is scaled
// from what was played, a larger one plays it again. Its natural size is the one it declares.
class MetafilePicture : public QtPicture {
 public:
  MetafilePicture(std::shared_ptr<const std::string> bytes, pictures::Metafile metafile)
      : bytes_(std::move(bytes)), metafile_(std::move(metafile)) {}
  QSize PixelSize() const override;
  forms::Twips Width() const override;
  forms::Twips Height() const override;
  // Plays the metafile at `size` and keeps it; false when the playing was stopped (more work
  // or memory than its bounds allow), and then nothing is kept.
  bool Play(QSize size) const;
  // The metafile onto a transparent image of `size`, as kept or played again; a null image
  // when the size is beyond the memory budget.
  QImage Render(QSize size) const override;

 private:
  std::shared_ptr<const std::string> bytes_;  // the records point into these bytes
  pictures::Metafile metafile_;
  mutable QImage played_;
  mutable QSize too_much_;  // the smallest size whose playing was stopped, if any
};

}  // namespace tz::qt
