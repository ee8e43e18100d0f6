// Pens, brushes and the shapes drawn with them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/metafile/gdi.h"
#include "platform/metafile/pixel_fill.h"
#include "platform/metafile/record_words.h"
#include "platform/pictures/raster_ops.h"
#include "platform/qt/metafile/qt_metafile_painter.h"

namespace tz::qt {

using namespace metafile;
using pictures::MetafileRecord;

namespace {

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    case HS_FDIAGONAL:
      return Qt::FDiagPattern;
    case HS_BDIAGONAL:
      return Qt::BDiagPattern;
    case HS_CROSS:
      return Qt::CrossPattern;
    // HS_DIAGCROSS comes here, and so does a number that names no hatch.
    default:
      return Qt::DiagCrossPattern;
  }
}

Qt::PenStyle ThinPenStyle(int style) {
  switch (style) {
    case PS_DASH:
      return Qt::DashLine;
    case PS_DOT:
      return Qt::DotLine;
    case PS_DASHDOT:
      return Qt::DashDotLine;
    case PS_DASHDOTDOT:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

// A pattern brush's bitmap, read in place.
QImage PatternImage(const pictures::Raster& raster) {
  // The image does not own these pixels, so the raster must outlive both it and the brush made
  // from it. Rows are packed, four bytes a pixel with no padding.
  return QImage(reinterpret_cast<const uchar*>(raster.pixels.data()), raster.width, raster.height,
                static_cast<qsizetype>(raster.width) * 4, QImage::Format_ARGB32);
}

}  // namespace

QPen MetafilePainter::MakePen() const {
  const PenObject& p = State().pen;
  const int style = p.style & PS_STYLE_MASK;
  if (style == PS_NULL) return Qt::NoPen;
  // A pen narrower than one pixel is widened to one. Width 3 at scale 0.4 gives 1.2, thin enough
  // to keep its dashes below; at scale 1 it gives 3 and is drawn solid.
  QPen pen(QColor::fromRgb(p.colour), std::max(1.0, p.width * dc_.ScaleX()));
  // Dashes and dots are drawn only by thin pens.
  if (pen.widthF() <= 1.5) pen.setStyle(ThinPenStyle(style));
  const int cap = p.style & PS_ENDCAP_MASK, join = p.style & PS_JOIN_MASK;
  pen.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                  : cap == PS_ENDCAP_FLAT ? Qt::FlatCap
                                          : Qt::RoundCap);
  pen.setJoinStyle(join == PS_JOIN_BEVEL   ? Qt::BevelJoin
                   : join == PS_JOIN_MITER ? Qt::MiterJoin
                                           : Qt::RoundJoin);
  return pen;
}

QBrush MetafilePainter::MakeBrush() const {
  const BrushObject& b = State().brush;
  switch (b.style) {
    case BS_SOLID:
      return QBrush(QColor::fromRgb(b.colour));
    case BS_NULL:
      return Qt::NoBrush;
    case BS_HATCHED:
      return QBrush(QColor::fromRgb(b.colour), HatchStyle(b.hatch));
    default:
      // A brush without its bitmap paints nothing.
      return b.pattern ? QBrush(PatternImage(*b.pattern)) : QBrush(Qt::NoBrush);
  }
}

bool MetafilePainter::Fills() const {
  return State().brush.style != BS_NULL;
}

void MetafilePainter::FillPath(QPainter& painter, const QPainterPath& path) const {
  if (!Fills()) return;
  // Qt leaves the gaps between hatch lines unpainted, so in OPAQUE mode the background colour goes
  // down first. In the other mode the picture shows through the gaps.
  if (State().brush.style == BS_HATCHED && State().bk_mode == OPAQUE) {
    painter.fillPath(path, QColor::fromRgb(State().bk_colour));
  }
  painter.fillPath(path, MakeBrush());
}

// Lines go through the middle of the pixels their coordinates name.
void MetafilePainter::StrokePath(QPainter& painter, const QPainterPath& path) const {
  const QPen pen = MakePen();
  if (pen.style() == Qt::NoPen) return;
  // A one-pixel vertical line at x = 10 then covers 10 to 11, exactly one column, instead of 9.5
  // to 10.5 across two.
  painter.strokePath(path.translated(0.5, 0.5), pen);
}

// Takes a path already in image pixels, by value because the fill rule is set on it. The fill
// comes before the stroke so that the outline lies on top.
void MetafilePainter::DrawPath(QPainterPath path, bool fill, bool stroke) {
  if (State().rop2 == R2_NOP) return;
  path.setFillRule(State().fill_mode == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill);
  auto draw = [&](QPainter& painter) {
    if (fill) FillPath(painter, path);
    if (stroke) StrokePath(painter, path);
  };
  if (State().rop2 == R2_COPYPEN) {
    draw(painter_);
    return;
  }
  // Another mix: the shape is drawn apart over the pixels it may cover (its box, widened by
  // the pen, inside the image and the clip) by the device's pixel rules, unsmoothed, then mixed
  // with the picture pixel by pixel.
  const double reach = (stroke ? MakePen().widthF() : 0) + 2;
  // A pen 3 wide gives a reach of 5, so a shape from x = 10 to 20 gets an area from 5 to 25. The 2
  // extra pixels also keep the box of a level line, which has no height, from coming out empty.
  QRect area = path.boundingRect()
                   .adjusted(-reach, -reach, reach, reach)
                   .toAlignedRect()
                   .intersected(image_.rect());
  // Only the clip's bounds count here, to keep the layer small; MixLayer cuts to the region's
  // exact rectangles.
  if (const Region* clip = dc_.Clip()) {
    const PixelRect b = clip->Bounds();
    area = area.intersected(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top));
  }
  if (area.isEmpty()) return;
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  if (fill && Fills()) FillByPixelRules(path, area, layer);
  // The painter's scope ends before MixLayer reads the layer. Moving the origin by the area's
  // corner lets the path keep its image coordinates.
  if (stroke) {
    QPainter painter(&layer);
    painter.translate(-area.topLeft());
    StrokePath(painter, path);
  }
  MixLayer(area, layer);
}

// The brush over the pixels whose centres lie inside the path, its corners rounded to whole
// pixels: shapes that share an edge share no pixel, however thin.
void MetafilePainter::FillByPixelRules(const QPainterPath& path, QRect area, QImage& layer) const {
  // The brush is painted over the whole area first and only the covered spans are copied from it.
  // The translation keeps a hatch or pattern in step with the image's origin, so neighbouring
  // shapes match.
  QImage brush(area.size(), QImage::Format_ARGB32_Premultiplied);
  brush.fill(Qt::transparent);
  {
    QPainter painter(&brush);
    painter.translate(-area.topLeft());
    QPainterPath whole;
    whole.addRect(area);
    FillPath(painter, whole);
  }
  std::vector<std::vector<Point>> polygons;
  // Curves are flattened here. The subpaths go to FillSpans together, so that the fill mode can
  // count their overlaps and leave holes.
  for (const QPolygonF& polygon : path.toSubpathPolygons()) {
    auto& points = polygons.emplace_back();
    points.reserve(static_cast<std::size_t>(polygon.size()));
    for (const QPointF& p : polygon) points.push_back({p.x(), p.y()});
  }
  // QRect's right() is the last column inside, while PixelRect's right is one past it: an area 4
  // wide from 10 has right() 13 and needs 14. The same holds for the bottom.
  const PixelRect bounds{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  for (const PixelSpan& span : FillSpans(polygons, State().fill_mode == WINDING, bounds)) {
    const int row = span.y - area.top();
    // Both pointers are moved back by the area's left edge so that spans index them by image x.
    // With the area at 10, a span starting at 12 reads the row's pixel 2.
    const auto* from = reinterpret_cast<const QRgb*>(brush.constScanLine(row)) - area.left();
    auto* to = reinterpret_cast<QRgb*>(layer.scanLine(row)) - area.left();
    std::copy(from + span.left, from + span.right, to + span.left);
  }
}

// Mixes a shape drawn apart over `area` with the picture by the binary raster operation: its
// pixels are the pattern, the picture's the destination.
void MetafilePainter::MixLayer(QRect area, const QImage& layer) {
  const PixelRect cut{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  const Region region = dc_.Clip() ? dc_.Clip()->Intersected(cut) : Region(cut);
  if (region.Empty()) return;
  // The image's pixels are written directly below, so the painter must let go of it first. Ending
  // it drops its saved states, so no caller may hold a save() across this call.
  painter_.end();
  pictures::RopMixer mixer(pictures::Rop3OfRop2(State().rop2));
  for (const PixelRect& rect : region.Rects()) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      const auto* shape =
          reinterpret_cast<const QRgb*>(layer.constScanLine(y - area.top())) - area.left();
      for (int x = rect.left; x < rect.right; ++x) {
        // The layer's coverage is decided pixel by pixel: alpha 127 leaves the picture alone,
        // alpha 128 mixes.
        if (qAlpha(shape[x]) < 128) continue;
        // A fully transparent pixel has no colour to mix with, so the mixer is told there is no
        // destination. The 0 passed below stands in the source's place, which a binary operation
        // does not use.
        const std::optional<std::uint32_t> d =
            qAlpha(line[x]) == 0 ? std::nullopt : std::optional(qUnpremultiply(line[x]));
        line[x] = mixer.Mix(qUnpremultiply(shape[x]), 0, d);
      }
    }
  }
  painter_.begin(&image_);
  // QPainter::begin resets the painter's state, so it has to be set up again before the next
  // record draws.
  Begin();
}

QPainterPath MetafilePainter::PolygonPath(const MetafileRecord& r,
                                          const PolygonWords& polygon) const {
  QPainterPath path;
  path.reserve(polygon.count);
  for (int i = 0; i < polygon.count; ++i) {
    // Points are x, y word pairs: with first_word 1, point 3 is at words 7 and 8. The path is left
    // open for the caller to close.
    const std::size_t at = polygon.first_word + 2 * static_cast<std::size_t>(i);
    const QPointF p = Device(Word(r, at), Word(r, at + 1));
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path;
}

void MetafilePainter::Polygon(const MetafileRecord& r) {
  for (const PolygonWords& polygon : Polygons(r)) {
    QPainterPath path = PolygonPath(r, polygon);
    path.closeSubpath();
    DrawPath(path, true, true);
  }
}

void MetafilePainter::Polyline(const MetafileRecord& r) {
  for (const PolygonWords& polygon : Polygons(r)) DrawPath(PolygonPath(r, polygon), false, true);
}

// All polygons go into one path, so the fill mode applies across them: under ALTERNATE, a polygon
// inside another cuts a hole. Polygon draws each one separately instead.
void MetafilePainter::PolyPolygon(const MetafileRecord& r) {
  QPainterPath path;
  for (const PolygonWords& polygon : Polygons(r)) {
    QPainterPath one = PolygonPath(r, polygon);
    one.closeSubpath();
    path.addPath(one);
  }
  DrawPath(path, true, true);
}

// Arcs run counter-clockwise on the screen from the start radial to the end radial.
QPainterPath MetafilePainter::ArcPath(const MetafileRecord& r, bool pie) const {
  const QRectF box = DeviceRect(*ShapeBox(r)).normalized();
  QPainterPath path;
  // A box without area gives an empty path, which the callers test for.
  if (box.width() <= 0 || box.height() <= 0) return path;
  const QPointF c = box.center();
  // Qt measures arc angles on the ellipse stretched to a circle, hence the divisions; y is negated
  // because it grows downwards. In a box 200 by 100, a point 100 right of and 50 above the centre
  // gives 0.5 and 0.5, so 45 degrees.
  auto angle = [&](QPointF p) {
    return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 /
           std::numbers::pi;
  };
  const double start = angle(Device(Word(r, 3), Word(r, 2)));
  // The sweep is brought above 0 and up to 360: start 90 and end 0 give -90, then 270. Radials at
  // the same angle give the whole ellipse.
  double sweep = angle(Device(Word(r, 1), Word(r, 0))) - start;
  while (sweep <= 0) sweep += 360;
  // From the centre, arcTo first draws the line out to the arc's start, and closing the path draws
  // the other radius. Without the pie, the path begins on the arc itself.
  if (pie) {
    path.moveTo(c);
  } else {
    path.arcMoveTo(box, start);
  }
  path.arcTo(box, start, sweep);
  return path;
}

void MetafilePainter::Arc(const MetafileRecord& r) {
  const QPainterPath path = ArcPath(r, false);
  if (!path.isEmpty()) DrawPath(path, false, true);
}

void MetafilePainter::Pie(const MetafileRecord& r) {
  QPainterPath path = ArcPath(r, true);
  if (path.isEmpty()) return;
  path.closeSubpath();
  DrawPath(path, true, true);
}

void MetafilePainter::Chord(const MetafileRecord& r) {
  QPainterPath path = ArcPath(r, false);
  if (path.isEmpty()) return;
  // Closing joins the arc's two ends with a straight line.
  path.closeSubpath();
  DrawPath(path, true, true);
}

void MetafilePainter::Rectangle(const MetafileRecord& r) {
  QPainterPath path;
  path.addRect(DeviceRect(*ShapeBox(r)).normalized());
  DrawPath(path, true, true);
}

void MetafilePainter::Ellipse(const MetafileRecord& r) {
  QPainterPath path;
  path.addEllipse(DeviceRect(*ShapeBox(r)).normalized());
  DrawPath(path, true, true);
}

void MetafilePainter::RoundRect(const MetafileRecord& r) {
  QPainterPath path;
  // The record gives the corner ellipse's full width and height, and Qt wants radii: a width of 20
  // at scale 1.5 gives 15.
  path.addRoundedRect(DeviceRect(*ShapeBox(r)).normalized(), Word(r, 1) * dc_.ScaleX() / 2,
                      Word(r, 0) * dc_.ScaleY() / 2);
  DrawPath(path, true, true);
}

void MetafilePainter::LineTo(const MetafileRecord& r) {
  const Point from = State().position;
  const Point to{static_cast<double>(Word(r, 1)), static_cast<double>(Word(r, 0))};
  QPainterPath path(Device(from.x, from.y));
  path.lineTo(Device(to.x, to.y));
  // The position stays in logical units and moves even when DrawPath draws nothing, since the next
  // line starts from it.
  dc_.MoveTo(to);
  DrawPath(path, false, true);
}

void MetafilePainter::SetPixel(const MetafileRecord& r) {
  const QPointF p = Device(Word(r, 3), Word(r, 2));
  // The point is floored to the pixel that holds it: (10.7, 4.2) paints pixel (10, 4). This
  // bypasses DrawPath, so the binary raster operation has no part in it.
  painter_.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1),
                    QColor::fromRgb(dc_.Colour(DoubleWord(r, 0))));
}

void MetafilePainter::FillRegion(const MetafileRecord& r) {
  FillRegionWith(UnsignedWord(r, 0), UnsignedWord(r, 1));
}

void MetafilePainter::PaintRegion(const MetafileRecord& r) {
  FillRegionWith(UnsignedWord(r, 0), std::nullopt);
}

// A region filled with a brush of the table, or with the selected one.
void MetafilePainter::FillRegionWith(int region_index, std::optional<int> brush_index) {
  const auto* object = dc_.ObjectAt<RegionObject>(region_index);
  if (object == nullptr) return;
  const auto region = dc_.DeviceRegion(*object);
  if (!region) return;
  BrushObject brush;
  // An index that names no brush leaves `chosen` null, and the selected brush is used.
  const BrushObject* chosen = brush_index ? dc_.ObjectAt<BrushObject>(*brush_index) : nullptr;
  if (chosen) {
    brush = *chosen;
    // DrawPath reads its brush from the device context, so the chosen one is swapped in and
    // `brush` then holds the selected one. The second swap puts it back, so nothing may return
    // between the two.
    dc_.SwapBrush(brush);
  }
  QPainterPath path;
  for (const PixelRect& rect : region->Rects()) {
    path.addRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  DrawPath(path, true, false);
  if (chosen) dc_.SwapBrush(brush);
}

}  // namespace tz::qt
