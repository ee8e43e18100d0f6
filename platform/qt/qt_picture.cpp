#include "platform/qt/qt_picture.h"

#include "platform/runtime.h"

namespace tz::qt {

forms::Twips QtPicture::Width() const {
  return static_cast<forms::Twips>(PixelSize().width()) * platform::Screen().TwipsPerPixelX();
}

forms::Twips QtPicture::Height() const {
  return static_cast<forms::Twips>(PixelSize().height()) * platform::Screen().TwipsPerPixelY();
}

void BitmapPicture::Draw(QPainter& painter, const QRect& target) const {
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, image_);
}

}  // namespace tz::qt
