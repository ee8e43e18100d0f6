#include "platform/metafile/drawing_cost.h"

#include <algorithm>
#include <cmath>

#include "platform/metafile/records.h"
#include "platform/pictures/bmp_decoder.h"

namespace tz::metafile {

using namespace pictures;

namespace {

// The points a curved shape's path is flattened into, at most.
constexpr std::uint64_t kCurvePoints = 64;
// Memory for a path's point, for a point of a pen's outline (and more for each pixel of the
// pen's width: the round joins' arcs), and for a character's glyphs and their layout.
constexpr std::uint64_t kPathPointBytes = 32;
constexpr std::uint64_t kOutlinePointBytes = 64;
constexpr std::uint64_t kOutlineBytesPerPenPixel = 10;
constexpr std::uint64_t kCharacterBytes = 256;

std::uint64_t PixelsOf(const DeviceContext& dc, DeviceBox box, double reach) {
  PixelRect rect{static_cast<int>(std::clamp(std::floor(box.left - reach), -1e9, 1e9)),
                 static_cast<int>(std::clamp(std::floor(box.top - reach), -1e9, 1e9)),
                 static_cast<int>(std::clamp(std::ceil(box.right + reach), -1e9, 1e9)),
                 static_cast<int>(std::clamp(std::ceil(box.bottom + reach), -1e9, 1e9))};
  rect = rect.Intersected(dc.ImageRect());
  if (dc.Clip()) rect = rect.Intersected(dc.Clip()->Bounds());
  return rect.Area();
}

bool MixesByRasterOp(const DeviceContext& dc) {
  return dc.State().rop2 != R2_COPYPEN;
}

// The pen's width in image pixels; 0 for no pen.
double PenPixels(const DeviceContext& dc) {
  const PenObject& pen = dc.State().pen;
  if ((pen.style & PS_STYLE_MASK) == PS_NULL) return 0;
  return std::max(1.0, pen.width * dc.ScaleX());
}

// The rows of the image that a path's edges cross, counted row by row. The rasterizer keeps a
// row's crossings in order, cell by cell: a row costs its crossings times the cells they fall
// in, which a path of many long edges (a zigzag, a scribble) makes quadratic.
class RowCrossings {
 public:
  explicit RowCrossings(int height) : changes_(static_cast<std::size_t>(height) + 1) {}

  void AddEdge(double y0, double y1, int count = 1) {
    const auto rows = static_cast<double>(changes_.size() - 1);
    const double top = std::clamp(std::floor(std::min(y0, y1)), 0.0, rows);
    const double bottom = std::clamp(std::ceil(std::max(y0, y1)) + 1, 0.0, rows);
    if (bottom <= top) return;
    changes_[static_cast<std::size_t>(top)] += count;
    changes_[static_cast<std::size_t>(bottom)] -= count;
  }

  // A pen's stroke of a segment. A pen of a pixel is drawn along the segment, pixel by pixel; a
  // wider one is an outline filled as a path: its two sides, and the round join at its end.
  void AddStroke(Point a, Point b, double pen) {
    if (pen <= 1) {
      along_ += kThinLineWork *
                static_cast<std::uint64_t>(
                    std::min(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)), 1e9) + 1);
      return;
    }
    AddEdge(std::min(a.y, b.y) - pen / 2, std::max(a.y, b.y) + pen / 2, 2);
    AddEdge(b.y - pen / 2, b.y + pen / 2, 2);
  }

  std::uint64_t Work(double width) const {
    const auto cells = static_cast<std::uint64_t>(std::clamp(std::ceil(width), 1.0, 1e9));
    std::uint64_t work = along_;
    std::int64_t crossings = 0;
    for (const std::int64_t change : changes_) {
      crossings += change;
      const auto c = static_cast<std::uint64_t>(std::max<std::int64_t>(crossings, 0));
      work += c + c * std::min(c, cells) * kCrossingWork;
    }
    return work;
  }

 private:
  std::vector<std::int64_t> changes_;
  std::uint64_t along_ = 0;  // the pixels of thin lines
};

// A path of `points` points over `box`, drawn as the device context says, its edges' rows in
// `rows`, stroked with a pen of `pen` pixels (0: none).
DrawingCost PathCost(const DeviceContext& dc, DeviceBox box, std::uint64_t points, double pen,
                     const RowCrossings& rows) {
  const std::uint64_t area = PixelsOf(dc, box, pen + 2);
  const double width = std::min<double>(box.right - box.left + pen, dc.ImageRect().right);
  DrawingCost cost;
  cost.work =
      area * (MixesByRasterOp(dc) ? kRasterOpWork : 1) + points * kPointWork + rows.Work(width);
  cost.memory = points * kPathPointBytes + (MixesByRasterOp(dc) ? area * 8 : 0);
  if (pen > 1) cost.work += points * kOutlinePointWork;
  if (pen > 0) {
    cost.memory +=
        points * (kOutlinePointBytes + kOutlineBytesPerPenPixel * static_cast<std::uint64_t>(pen));
  }
  return cost;
}

// The pen's width in pixels where the shape is stroked. A wider pen than this covers the image
// many times over; its cost is refused either way.
double StrokePen(const DeviceContext& dc) {
  return std::min(PenPixels(dc), 65536.0);
}

DrawingCost ShapeCost(const MetafileRecord& r, DeviceContext& dc, const LogicalRect& box) {
  if (dc.State().rop2 == R2_NOP) return {};
  const DeviceBox d = dc.ToDevice(box.left, box.top, box.right, box.bottom);
  const double pen = StrokePen(dc);
  RowCrossings rows(dc.ImageRect().bottom);
  rows.AddEdge(d.top, d.bottom, 2);
  if (pen > 1) rows.AddEdge(d.top - pen / 2, d.bottom + pen / 2, 4);
  if (pen > 0 && pen <= 1) rows.AddStroke({d.left, d.top}, {d.right, d.bottom}, pen);
  return PathCost(dc, d, r.function == META_RECTANGLE ? 4 : kCurvePoints, pen, rows);
}

// Each polygon's edges, the closing one included where it is closed.
DrawingCost PolygonCost(const MetafileRecord& r, DeviceContext& dc) {
  if (dc.State().rop2 == R2_NOP) return {};
  const bool closed = r.function != META_POLYLINE;
  const bool filled = closed && dc.State().brush.style != BS_NULL;
  const double pen = StrokePen(dc);
  RowCrossings rows(dc.ImageRect().bottom);
  std::uint64_t points = 0;
  DeviceBox box{1e300, 1e300, -1e300, -1e300};
  for (const PolygonWords& polygon : Polygons(r)) {
    Point first, previous;
    for (int i = 0; i < polygon.count; ++i) {
      const std::size_t at = polygon.first_word + 2 * static_cast<std::size_t>(i);
      const Point p = dc.ToDevice(Param(r, at), Param(r, at + 1));
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
             std::max(box.bottom, p.y)};
      if (i == 0) first = p;
      if (i > 0 && filled) rows.AddEdge(previous.y, p.y);
      if (i > 0 && pen > 0) rows.AddStroke(previous, p, pen);
      previous = p;
    }
    if (filled) rows.AddEdge(previous.y, first.y);
    if (closed && pen > 0) rows.AddStroke(previous, first, pen);
    points += static_cast<std::uint64_t>(polygon.count);
  }
  if (points == 0) return {};
  return PathCost(dc, box, points, pen, rows);
}

DrawingCost LineCost(const MetafileRecord& r, DeviceContext& dc) {
  if (dc.State().rop2 == R2_NOP) return {};
  const Point from = dc.State().position;
  const Point a = dc.ToDevice(from.x, from.y), b = dc.ToDevice(Param(r, 1), Param(r, 0));
  const DeviceBox box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y)};
  const double pen = StrokePen(dc);
  RowCrossings rows(dc.ImageRect().bottom);
  if (pen > 0) rows.AddStroke(a, b, pen);
  return PathCost(dc, box, 2, pen, rows);
}

DrawingCost RegionFillCost(const MetafileRecord& r, DeviceContext& dc) {
  const auto* region = dc.ObjectAt<RegionObject>(static_cast<std::uint16_t>(Param(r, 0)));
  if (region == nullptr) return {};
  const PixelRect image = dc.ImageRect();
  const DeviceBox whole{0, 0, static_cast<double>(image.right), static_cast<double>(image.bottom)};
  if (dc.State().rop2 == R2_NOP) return {};
  return PathCost(dc, whole, region->rect_count * 5, 0, RowCrossings(0));
}

DrawingCost TextCost(const MetafileRecord& r, DeviceContext& dc) {
  const auto text = ReadText(r);
  if (!text || (text->options & ETO_GLYPH_INDEX)) return {};
  const std::uint64_t characters = text->bytes.size();
  const double cell = std::max(std::abs(dc.State().font.height) * dc.ScaleY(), 12.0);
  const double image = static_cast<double>(dc.ImageRect().Area());
  DrawingCost cost;
  cost.work = characters * kCharacterWork +
              static_cast<std::uint64_t>(std::min(image, cell * cell * characters));
  cost.memory = characters * kCharacterBytes;
  return cost;
}

DrawingCost BlitCost(const MetafileRecord& r, DeviceContext& dc) {
  const auto blit = ReadBlit(r);
  if (!blit) return {};
  const DeviceBox target =
      dc.ToDevice(blit->x, blit->y, blit->x + blit->width, blit->y + blit->height);
  const std::uint64_t area = PixelsOf(dc, target, 0);
  const bool copies = blit->rop == SRCCOPY || blit->rop == PATCOPY;
  DrawingCost cost{area * (copies ? 1 : kRasterOpWork), copies ? 0 : area * 8};
  if (blit->dib.empty()) return cost;
  const auto size = DibDeclaredSize(blit->dib);
  if (!size) return {};
  const auto pixels = static_cast<std::uint64_t>(size->first) * size->second;
  // The bitmap, and at most a part of it and that part mirrored.
  cost.work += pixels * kDecodeWork + blit->dib.size() * kDibByteWork;
  cost.memory += 3 * 4 * pixels;
  const int part_width = std::min(std::abs(blit->source_width), size->first);
  const int part_height = std::min(std::abs(blit->source_height), size->second);
  if (blit->rop == SRCCOPY &&
      ShrinksSmoothly(target.right - target.left, target.bottom - target.top, part_width,
                      part_height, dc.ImageRect().right, dc.ImageRect().bottom)) {
    cost.work += static_cast<std::uint64_t>(part_width) * part_height * kScaleWork;
  }
  return cost;
}

}  // namespace

bool ShrinksSmoothly(double target_width, double target_height, int bitmap_width, int bitmap_height,
                     int image_width, int image_height) {
  const bool enlarged = target_width >= bitmap_width && target_height >= bitmap_height;
  const bool modest = target_width <= 2.0 * image_width && target_height <= 2.0 * image_height;
  return !enlarged && modest;
}

DrawingCost CostOf(const MetafileRecord& r, DeviceContext& dc) {
  if (const auto box = ShapeBox(r)) return ShapeCost(r, dc, *box);
  switch (r.function) {
    case META_POLYGON:
    case META_POLYLINE:
    case META_POLYPOLYGON:
      return PolygonCost(r, dc);
    case META_LINETO:
      return LineCost(r, dc);
    case META_FILLREGION:
    case META_PAINTREGION:
      return RegionFillCost(r, dc);
    case META_TEXTOUT:
    case META_EXTTEXTOUT:
      return TextCost(r, dc);
    case META_SETPIXEL:
      return {1, 0};
    default:
      return BlitCost(r, dc);
  }
}

bool Charge(const MetafileRecord& record, DeviceContext& dc) {
  PlayAccount& account = dc.Account();
  if (!account.Spend(kRecordWork)) return false;
  const DrawingCost cost = CostOf(record, dc);
  return account.Spend(cost.work) && account.Fits(cost.memory);
}

}  // namespace tz::metafile
