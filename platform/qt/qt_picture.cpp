#include "platform/qt/qt_picture.h"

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

// At its own size a bitmap shows its own pixels; scaled, it is resampled smoothly (averaging
// when shrunk).
QImage BitmapPicture::Render(QSize size) const {
  if (size == image_.size()) return image_;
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

QImage MetafilePicture::Render(QSize size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  PlayMetafile(metafile_, image);
  return image;
}

}  // namespace tz::qt
