#include "platform/qt/qt_picture.h"

#include "platform/pictures/raster.h"
#include "platform/qt/qt_metafile_player.h"
#include "platform/runtime.h"

namespace tz::qt {

forms::Twips QtPicture::Width() const {
  return static_cast<forms::Twips>(PixelSize().width()) * platform::Screen().TwipsPerPixelX();
}

forms::Twips QtPicture::Height() const {
  return static_cast<forms::Twips>(PixelSize().height()) * platform::Screen().TwipsPerPixelY();
}

void QtPicture::Draw(QPainter& painter, const QRect& target) const {
  if (target.isEmpty()) return;
  painter.drawImage(target.topLeft(), Render(target.size()));
}

namespace {

// An image of `size` within the picture memory budget.
bool FitsBudget(QSize size) {
  return static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4 <=
         pictures::kPictureMemoryBudget;
}

}  // namespace

// At its own size a bitmap shows its own pixels; scaled, it is resampled smoothly (averaging
// when shrunk).
QImage BitmapPicture::Render(QSize size) const {
  if (size == image_.size()) return image_;
  if (size.isEmpty() || !FitsBudget(size)) return QImage();
  return image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize MetafilePicture::PixelSize() const {
  return QSize(qRound(Width() / platform::Screen().TwipsPerPixelX()),
               qRound(Height() / platform::Screen().TwipsPerPixelY()));
}

forms::Twips MetafilePicture::Width() const {
  return static_cast<forms::Twips>(metafile_.width_twips);
}

forms::Twips MetafilePicture::Height() const {
  return static_cast<forms::Twips>(metafile_.height_twips);
}

bool MetafilePicture::Play(QSize size) const {
  if (size.isEmpty() || !FitsBudget(size)) return false;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return false;
  image.fill(Qt::transparent);
  if (!PlayMetafile(metafile_, image)) return false;
  played_ = std::move(image);
  return true;
}

QImage MetafilePicture::Render(QSize size) const {
  if (size.isEmpty() || !FitsBudget(size)) return QImage();
  const bool covered =
      !played_.isNull() && played_.width() >= size.width() && played_.height() >= size.height();
  // Played again when larger, unless a playing at no larger a size was stopped already: then,
  // as after a stopped playing, what was played before is scaled.
  const bool stopped_before = !too_much_.isEmpty() && size.width() >= too_much_.width() &&
                              size.height() >= too_much_.height();
  if (!covered && !stopped_before && !Play(size)) too_much_ = size;
  if (played_.isNull()) return QImage();
  if (played_.size() == size) return played_;
  return played_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tz::qt
