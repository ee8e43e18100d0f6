#include "platform/qt/metafile/qt_metafile_painter.h"

#include <utility>

#include "platform/metafile/check.h"
#include "platform/metafile/drawing_cost.h"
#include "platform/qt/metafile/qt_metafile_player.h"

namespace tz::qt {

using namespace pictures;

MetafilePainter::MetafilePainter(const Metafile& metafile, QImage& image,
                                 pictures::LoadBudget& budget)
    : image_(image), dc_(metafile, image.width(), image.height(), budget, /*work_paid=*/true) {}

bool MetafilePainter::Play(const Metafile& metafile) {
  painter_.begin(&image_);
  Begin();
  for (const Record& record : metafile.records) {
    if (!metafile::Charge(record, dc_)) break;
    if (dc_.Apply(record)) {
      if (dc_.State().clip != applied_clip_) ApplyClip();
    } else if (const Method method = MethodOf(record.function)) {
      (this->*method)(record);
    }
    // Viewport records (the image is the viewport), palettes' animation, escapes, flood fills,
    // the old device-dependent bitmaps and layout flags are not played.
    if (dc_.Account().Stopped()) break;
  }
  painter_.end();
  return !dc_.Account().Stopped();
}

MetafilePainter::Method MetafilePainter::MethodOf(std::uint16_t function) {
  static constexpr std::pair<std::uint16_t, Method> kMethods[] = {
      {META_RECTANGLE, &MetafilePainter::Rectangle},
      {META_ELLIPSE, &MetafilePainter::Ellipse},
      {META_ROUNDRECT, &MetafilePainter::RoundRect},
      {META_ARC, &MetafilePainter::Arc},
      {META_PIE, &MetafilePainter::Pie},
      {META_CHORD, &MetafilePainter::Chord},
      {META_POLYGON, &MetafilePainter::Polygon},
      {META_POLYLINE, &MetafilePainter::Polyline},
      {META_POLYPOLYGON, &MetafilePainter::PolyPolygon},
      {META_LINETO, &MetafilePainter::LineTo},
      {META_SETPIXEL, &MetafilePainter::SetPixel},
      {META_FILLREGION, &MetafilePainter::FillRegion},
      {META_PAINTREGION, &MetafilePainter::PaintRegion},
      {META_TEXTOUT, &MetafilePainter::TextOut},
      {META_EXTTEXTOUT, &MetafilePainter::ExtTextOut},
      {META_STRETCHDIB, &MetafilePainter::StretchDib},
      {META_DIBSTRETCHBLT, &MetafilePainter::DibStretchBlt},
      {META_DIBBITBLT, &MetafilePainter::DibBitBlt},
      {META_SETDIBTODEV, &MetafilePainter::SetDibToDevice},
      {META_PATBLT, &MetafilePainter::PatBlt},
  };
  for (const auto& [f, method] : kMethods) {
    if (f == function) return method;
  }
  return nullptr;
}

// The painter as every record starts with it: smooth edges, text and scaling, and the clip.
void MetafilePainter::Begin() {
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
  ApplyClip();
}

void MetafilePainter::ApplyClip() {
  applied_clip_ = dc_.State().clip;
  if (applied_clip_) {
    painter_.setClipRegion(ClipRegion());
  } else {
    painter_.setClipping(false);
  }
}

// The clip as Qt's region: the rectangles are in bands already, as it keeps them.
QRegion MetafilePainter::ClipRegion() const {
  const metafile::Region* clip = dc_.Clip();
  if (clip == nullptr) return QRegion(image_.rect());
  std::vector<QRect> rects;
  rects.reserve(clip->Rects().size());
  for (const metafile::PixelRect& r : clip->Rects()) {
    rects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

QPointF MetafilePainter::Device(double x, double y) const {
  const metafile::Point p = dc_.ToDevice(x, y);
  return {p.x, p.y};
}

QRectF MetafilePainter::DeviceRect(const metafile::LogicalRect& rect) const {
  const metafile::DeviceBox d = dc_.ToDevice(rect.left, rect.top, rect.right, rect.bottom);
  return QRectF(QPointF(d.left, d.top), QPointF(d.right, d.bottom));
}

// The whole playing is counted first, without drawing, so that a picture beyond its bounds is
// refused before any of its work is done; the playing then holds its memory in the same budget.
bool PlayMetafile(const Metafile& metafile, QImage& image, pictures::LoadBudget& budget) {
  if (!metafile::CheckMetafile(metafile, image.width(), image.height(), budget)) return false;
  return MetafilePainter(metafile, image, budget).Play(metafile);
}

bool PlayMetafile(const Metafile& metafile, QImage& image) {
  pictures::LoadBudget budget;
  return budget.Reserve(metafile::ImageBytes(image.width(), image.height())) &&
         PlayMetafile(metafile, image, budget);
}

}  // namespace tz::qt
