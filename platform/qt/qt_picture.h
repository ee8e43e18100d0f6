// Pictures of the Qt backend: each draws itself into a target rectangle.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/picture.h"
#include "platform/pictures/load_budget.h"
#include "platform/pictures/metafile.h"
#include "platform/pictures/raster.h"
#include "platform/text.h"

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

// A bitmap's pixels as an image that takes them over, without a copy.
QImage ImageOf(pictures::Raster raster, bool alpha, bool premultiplied);

// A decoded bitmap (BMP, JPEG, an icon, ...). A picture larger than the screen holds fewer pixels
// than its natural size; it is drawn from what it holds. One loaded from a file keeps no more
// than the frame shows of it, and is decoded from its file again when shown larger.
class BitmapPicture : public QtPicture {
 public:
  explicit BitmapPicture(QImage image) : BitmapPicture(image, image.size()) {}
  BitmapPicture(QImage image, QSize natural)
      : image_(std::move(image)), natural_(natural), covers_(image_.size()) {}
  QSize PixelSize() const override { return natural_; }
  // At the size it holds, the bitmap's own image, shared rather than copied.
  QImage Render(QSize size) const override;
  const QImage& Image() const { return image_; }

  // The file it was decoded from, as that file is now: only a picture with a file is decoded
  // again, up to its natural size.
  void SetSource(const Text& path);
  // The frame shows the picture as `shown`, rendered from it: when that is no larger than what
  // it holds, `shown` becomes what it holds, so that one copy is kept, at the size shown. Only
  // for a picture from a file: a picture from the program's own data keeps all it holds.
  void KeepShown(const QImage& shown) const;
  // Whether its file, decoded again, would show it at `size` sharper than what it holds.
  bool WantsLarger(QSize size) const;
  // Decodes the file again to cover `size`. False when the file is gone, has changed since it
  // was loaded, or no longer decodes: then it keeps what it holds, stretched, and never asks again.
  bool DecodeLarger(QSize size) const;

 private:
  struct Source {
    Text path;
    std::uintmax_t bytes = 0;
    std::int64_t modified = 0;
  };
  // The size, no larger than its natural size, that `size` asks for.
  QSize Bounded(QSize size) const { return size.boundedTo(natural_); }

  mutable QImage image_;
  QSize natural_;
  mutable std::optional<Source> source_;
  bool from_file_ = false;  // what it holds can be decoded again (or, the file lost, never be)
  // The largest size shown for which what it holds is the best its file gives.
  mutable QSize covers_;
};

// A metafile, played once at the size it is first shown at and kept; a smaller size is scaled
// from what was played, a larger one plays it again. Its natural size is the one it declares.
class MetafilePicture : public QtPicture {
 public:
  // Keeps only the records it plays, in bytes of their own: `bytes`, the file's, are let go.
  MetafilePicture(std::shared_ptr<const std::string> bytes, pictures::Metafile metafile);
  QSize PixelSize() const override;
  forms::Twips Width() const override;
  forms::Twips Height() const override;
  // Plays the metafile at `size` and keeps it, as part of a load within `budget`: the image and
  // the records it keeps are held there while it plays. False when the playing was refused
  // (more work or memory than the budget has left), and then nothing is kept.
  bool Play(QSize size, pictures::LoadBudget& budget) const;
  // The metafile onto a transparent image of `size`, as kept or played again; a null image
  // when the size is beyond the memory budget.
  QImage Render(QSize size) const override;

 private:
  pictures::Metafile metafile_;
  std::shared_ptr<const std::string> bytes_;  // the records point into these bytes
  mutable QImage played_;
  mutable QSize too_much_;  // the smallest size whose playing was stopped, if any
};

}  // namespace tz::qt
