// Our own player of Windows metafiles onto a QImage: the records drawn as the graphics device
// interface draws them (filled shapes, bitmaps with their raster operations, text in its font's
// character set, double-byte text included). The device context and the account of the work
// are platform/metafile's; the painting is in qt_metafile_painter.h.
#pragma once

#include <QImage>

#include "platform/pictures/load_budget.h"
#include "platform/pictures/metafile.h"

namespace tz::qt {

// Plays `metafile` into `image` (ARGB32, premultiplied): the metafile's frame fills the whole
// image, and whatever it draws outside its frame is cut off. Pixels that no record draws on
// keep their value, so a metafile played onto a transparent image shows what lies beneath.
// Viewport records are ignored: the image is the viewport. Its work and the memory of its
// objects are charged to `budget`, the load's, which holds the image already. False when the
// playing was refused because it would go beyond that budget: then nothing was drawn.
bool PlayMetafile(const pictures::Metafile& metafile, QImage& image, pictures::LoadBudget& budget);
// The same within a budget of its own, which holds the image besides.
bool PlayMetafile(const pictures::Metafile& metafile, QImage& image);

}  // namespace tz::qt
