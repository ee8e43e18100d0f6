// The drawing records' parameters, read once for whoever needs them: the player that draws them
// and the account that counts their work before they are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pictures/metafile.h"

namespace tz::metafile {

// Whether records of `function` draw: shapes, regions filled, texts, bitmap copies and
// pattern fills.
bool IsDrawingRecord(std::uint16_t function);

// A rectangle in logical units, as records give it: not necessarily normalised.
struct LogicalRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The box of a rectangle, an ellipse, a rounded rectangle, an arc, a pie or a chord.
std::optional<LogicalRect> ShapeBox(const pictures::MetafileRecord& r);

// One polygon of a POLYGON, POLYLINE or POLYPOLYGON record: its points are the word pairs
// (x, y) from `first_word` on, all inside the record.
struct PolygonWords {
  std::size_t first_word = 0;
  int count = 0;
};
std::vector<PolygonWords> Polygons(const pictures::MetafileRecord& r);

// A bitmap copy (STRETCHDIB, DIBSTRETCHBLT, DIBBITBLT, SETDIBTODEV) or a pattern fill
// (PATBLT, and the copies without a bitmap).
struct BlitRecord {
  std::uint32_t rop = 0;
  // The destination's corner and size in logical units, negative where it is mirrored.
  double x = 0, y = 0, width = 0, height = 0;
  // The packed bitmap, empty for a pattern fill, with its colour usage and source rectangle
  // (its rows counted from the bitmap's first row in the file).
  std::string_view dib;
  int usage = 0;
  int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
};
std::optional<BlitRecord> ReadBlit(const pictures::MetafileRecord& r);

// A TEXTOUT or EXTTEXTOUT record.
struct TextRecord {
  double x = 0, y = 0;  // the reference point, logical units
  std::string_view bytes;
  std::uint16_t options = 0;
  std::optional<LogicalRect> rect;  // the opaque or clipping rectangle
  std::vector<int> dx;              // the cells' widths, logical units, where given
};
std::optional<TextRecord> ReadText(const pictures::MetafileRecord& r);

}  // namespace tz::metafile
