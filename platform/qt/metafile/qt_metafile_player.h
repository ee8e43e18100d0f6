// Our own player of Windows metafiles onto a QImage: the records drawn as the graphics device
// interface draws them (filled shapes, bitmaps with their raster operations, text in its font's
// character set, double-byte text included). The device context and the account of the work
// are platform/metafile's; the painting is in qt_metafile_painter.h.
#pragma once

#include <QImage>

#include "platform/pictures/metafile.h"

namespace tz::qt {

// Plays `metafile` into `image` (ARGB32, premultiplied): the metafile's frame fills the whole
// image, and whatever it draws outside its frame is cut off. Pixels that no record draws on
// keep their value, so a metafile played onto a transparent image shows what lies beneath.
// Viewport records are ignored: the image is the viewport. False when the playing was stopped
// because it would take more than the work bound (metafile::kWorkBound) or, with the image, more
// memory than the picture budget: what was drawn by then stays in the image.
bool PlayMetafile(const pictures::Metafile& metafile, QImage& image);

}  // namespace tz::qt
