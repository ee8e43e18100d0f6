// Bitmap copies and pattern fills, with their raster operations.
#include <algorithm>
#include <cmath>

#include "platform/metafile/drawing_cost.h"
#include "platform/metafile/gdi.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/raster_ops.h"
#include "platform/qt/metafile/qt_metafile_painter.h"

namespace tz::qt {

using namespace metafile;
using pictures::MetafileRecord;

namespace {

// The pixels become the image's own, without a copy.
QImage ToQImage(pictures::Raster raster) {
  auto* pixels = new std::vector<std::uint32_t>(std::move(raster.pixels));
  return QImage(
      reinterpret_cast<uchar*>(pixels->data()), raster.width, raster.height,
      static_cast<qsizetype>(raster.width) * 4, QImage::Format_ARGB32,
      [](void* owned) { delete static_cast<std::vector<std::uint32_t>*>(owned); }, pixels);
}

int Round(double v) {
  return static_cast<int>(std::clamp(std::floor(v + 0.5), -1e9, 1e9));
}

}  // namespace

// A record's packed bitmap, decoded; its work and memory were counted with its record.
std::optional<QImage> MetafilePainter::Bitmap(std::string_view dib, int usage) {
  auto raster = dc_.DecodeBitmap(dib, usage);
  if (!raster) return std::nullopt;
  return ToQImage(std::move(*raster));
}

// The part of a record's bitmap that its source rectangle names (its rows counted from the
// bottom of a bottom-up bitmap), cut to the bitmap, and the part of the destination (logical
// units) that it maps onto.
std::optional<MetafilePainter::SourcePart> MetafilePainter::CutSource(
    const metafile::BlitRecord& blit) {
  auto image = Bitmap(blit.dib, blit.usage);
  if (!image) return std::nullopt;
  int y = blit.source_y;
  if (pictures::DibIsBottomUp(blit.dib)) y = image->height() - y - std::abs(blit.source_height);
  const auto part = pictures::ClipBlit(
      {static_cast<double>(blit.source_x), static_cast<double>(y),
       static_cast<double>(blit.source_width), static_cast<double>(blit.source_height)},
      {blit.x, blit.y, blit.width, blit.height}, image->width(), image->height());
  if (!part) return std::nullopt;
  const QRect cut(part->x, part->y, part->width, part->height);
  QImage copy = cut == image->rect() ? *image : image->copy(cut);
  if (part->mirror_x || part->mirror_y) copy = copy.mirrored(part->mirror_x, part->mirror_y);
  const pictures::BlitRect& d = part->destination;
  return SourcePart{std::move(copy), QRectF(d.x, d.y, d.width, d.height)};
}

void MetafilePainter::PlayBlit(const MetafileRecord& r) {
  if (const auto blit = ReadBlit(r)) Blit(*blit);
}

// Copies a bitmap (or, without one, the brush) onto the destination rectangle in logical
// units, mirrored where its width or height is negative.
void MetafilePainter::Blit(const metafile::BlitRecord& blit) {
  std::optional<SourcePart> source;
  QRectF dest(blit.x, blit.y, blit.width, blit.height);
  if (!blit.dib.empty()) {
    source = CutSource(blit);
    if (!source) return;
    dest = source->destination;
  }
  const QPointF a = Device(dest.left(), dest.top());
  const QPointF b = Device(dest.left() + dest.width(), dest.top() + dest.height());
  const QRectF target = QRectF(a, b).normalized();
  if (target.isEmpty()) return;
  QImage image;
  if (source) image = source->image.mirrored(b.x() < a.x(), b.y() < a.y());
  if (blit.rop == SRCCOPY && source) {
    CopyBitmap(target, image);
  } else if (blit.rop == PATCOPY && !source) {
    QPainterPath path;
    path.addRect(target);
    if (State().rop2 != R2_NOP) FillPath(painter_, path);
  } else {
    MixBitmap(blit.rop, target, source ? &image : nullptr);
  }
}

// Enlarged, a bitmap keeps its pixels square as the system stretches it; shrunk, it is averaged
// rather than thinned out.
void MetafilePainter::CopyBitmap(QRectF target, const QImage& image) {
  const bool enlarged = target.width() >= image.width() && target.height() >= image.height();
  QImage shown = image;
  if (ShrinksSmoothly(target.width(), target.height(), image.width(), image.height(),
                      image_.width(), image_.height())) {
    shown = image.scaled(target.size().toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  }
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
  painter_.drawImage(target, shown);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Mixes the brush's colour and the bitmap's pixels (the nearest to each image pixel, as masks
// need, so that no scaled copy is made however large the destination) with the picture's by a
// ternary raster operation. A transparent picture pixel counts as white.
void MetafilePainter::MixBitmap(std::uint32_t rop, QRectF target, const QImage* image) {
  const PixelRect pixels{Round(target.left()), Round(target.top()), Round(target.right()),
                         Round(target.bottom())};
  const PixelRect cut = pixels.Intersected(dc_.ImageRect());
  if (cut.Empty()) return;
  const Region region = dc_.Clip() ? dc_.Clip()->Intersected(cut) : Region(cut);
  if (region.Empty()) return;
  const QRgb pattern = Fills() ? State().brush.colour : qRgb(0, 0, 0);
  const int width = pixels.right - pixels.left, height = pixels.bottom - pixels.top;
  const double kx = image ? static_cast<double>(image->width()) / width : 0;
  const double ky = image ? static_cast<double>(image->height()) / height : 0;
  painter_.end();
  pictures::RopMixer mixer(static_cast<std::uint8_t>(rop >> 16));
  for (const PixelRect& rect : region.Rects()) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      const QRgb* source = nullptr;
      if (image) {
        const int sy = std::min(static_cast<int>((y - pixels.top) * ky), image->height() - 1);
        source = reinterpret_cast<const QRgb*>(image->constScanLine(sy));
      }
      for (int x = rect.left; x < rect.right; ++x) {
        const int sx =
            image ? std::min(static_cast<int>((x - pixels.left) * kx), image->width() - 1) : 0;
        const std::optional<std::uint32_t> d =
            qAlpha(line[x]) == 0 ? std::nullopt : std::optional(qUnpremultiply(line[x]));
        line[x] = mixer.Mix(pattern, source ? source[sx] : 0, d);
      }
    }
  }
  painter_.begin(&image_);
  Begin();
}

}  // namespace tz::qt
