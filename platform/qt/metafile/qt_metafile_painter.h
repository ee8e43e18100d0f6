// The Qt half of the metafile player: the records that draw, painted onto a QImage with what
// the toolkit-free device context holds (the mapping, the selected objects, the clip) and
// after the device context's account has paid for their work. One method for each record.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <memory>
#include <optional>

#include "platform/metafile/device_context.h"
#include "platform/metafile/records.h"
#include "platform/pictures/metafile.h"

namespace tz::qt {

class MetafilePainter {
 public:
  // Paints into `image`, holding the device context's objects in `budget`; the work was paid
  // for by the check of the same playing.
  MetafilePainter(const pictures::Metafile& metafile, QImage& image, pictures::LoadBudget& budget);
  MetafilePainter(const MetafilePainter&) = delete;
  MetafilePainter& operator=(const MetafilePainter&) = delete;

  // False when the playing was stopped: it would have taken more work or memory than its
  // account allows.
  bool Play(const pictures::Metafile& metafile);

 private:
  using Record = pictures::MetafileRecord;
  using Method = void (MetafilePainter::*)(const Record&);
  static Method MethodOf(std::uint16_t function);

  // --- The device context onto the painter (qt_metafile_painter.cpp) ---
  void Begin();
  void ApplyClip();
  QRegion ClipRegion() const;
  QPointF Device(double x, double y) const;
  QRectF DeviceRect(const metafile::LogicalRect& rect) const;
  const metafile::DcState& State() const { return dc_.State(); }

  // --- Shapes (qt_metafile_shapes.cpp) ---
  QPen MakePen() const;
  QBrush MakeBrush() const;
  bool Fills() const;
  void FillPath(QPainter& painter, const QPainterPath& path) const;
  void StrokePath(QPainter& painter, const QPainterPath& path) const;
  void DrawPath(QPainterPath path, bool fill, bool stroke);
  void FillByPixelRules(const QPainterPath& path, QRect area, QImage& layer) const;
  void MixLayer(QRect area, const QImage& layer);
  QPainterPath PolygonPath(const Record& r, const metafile::PolygonWords& polygon) const;
  QPainterPath ArcPath(const Record& r, bool pie) const;
  void Rectangle(const Record& r);
  void Ellipse(const Record& r);
  void RoundRect(const Record& r);
  void Arc(const Record& r);
  void Pie(const Record& r);
  void Chord(const Record& r);
  void Polygon(const Record& r);
  void Polyline(const Record& r);
  void PolyPolygon(const Record& r);
  void LineTo(const Record& r);
  void SetPixel(const Record& r);
  void FillRegion(const Record& r);
  void PaintRegion(const Record& r);
  void FillRegionWith(int region_index, std::optional<int> brush_index);

  // --- Bitmaps (qt_metafile_bitmaps.cpp) ---
  struct SourcePart {
    QImage image;
    QRectF destination;  // logical units
  };
  std::optional<QImage> Bitmap(std::string_view dib, int usage);
  std::optional<SourcePart> CutSource(const metafile::BlitRecord& blit);
  void Blit(const metafile::BlitRecord& blit);
  void CopyBitmap(QRectF target, const QImage& image);
  void MixBitmap(std::uint32_t rop, QRectF target, const QImage* image);
  void PlayBlit(const Record& r);
  void StretchDib(const Record& r) { PlayBlit(r); }
  void DibStretchBlt(const Record& r) { PlayBlit(r); }
  void DibBitBlt(const Record& r) { PlayBlit(r); }
  void SetDibToDevice(const Record& r) { PlayBlit(r); }
  void PatBlt(const Record& r) { PlayBlit(r); }

  // --- Text (qt_metafile_text.cpp) ---
  QFont MakeFont() const;
  void DrawText(const metafile::TextRecord& text);
  void TextOut(const Record& r);
  void ExtTextOut(const Record& r);

  QImage& image_;
  metafile::DeviceContext dc_;
  QPainter painter_;
  std::shared_ptr<const metafile::Region> applied_clip_;
};

}  // namespace tz::qt
