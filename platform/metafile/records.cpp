/*
 * Decodes the parameter words of drawing records into plain structures, one reader for each
 * family: shape boxes, polygons, bitmap copies and texts. A reader given a function outside its
 * family answers with nothing, so callers may try them in turn. Bitmaps and strings are returned
 * as views into the record's own bytes and must not outlive them. Words past the end read as 0, so
 * a short record gives zeros, fewer points or a shorter text.
 */
#include "platform/metafile/records.h"

#include <algorithm>

#include "platform/metafile/gdi.h"
#include "platform/metafile/record_words.h"

namespace tz::metafile {

using namespace pictures;

namespace {

// The words are stored backwards, bottom, right, top, left, so the last of the four comes first
// here.
LogicalRect RectAt(const MetafileRecord& r, std::size_t first) {
  return {static_cast<double>(Word(r, first + 3)), static_cast<double>(Word(r, first + 2)),
          static_cast<double>(Word(r, first + 1)), static_cast<double>(Word(r, first))};
}

// The four words from `first` are height, width, y, x. The bitmap stays empty, which marks the
// result as a pattern fill.
BlitRecord PatternFill(std::uint32_t rop, const MetafileRecord& r, std::size_t first) {
  BlitRecord b;
  b.rop = rop;
  b.x = Word(r, first + 3), b.y = Word(r, first + 2);
  b.width = Word(r, first + 1), b.height = Word(r, first);
  return b;
}

// A copy whose words from `first` are the destination's y, x (size given apart) and whose
// source words before them are height, width, y, x.
BlitRecord Copy(std::uint32_t rop, const MetafileRecord& r, std::size_t source, double dx,
                double dy, double dw, double dh, std::size_t dib_word, int usage) {
  BlitRecord b;
  b.rop = rop;
  b.x = dx, b.y = dy, b.width = dw, b.height = dh;
  b.source_height = Word(r, source), b.source_width = Word(r, source + 1);
  b.source_y = Word(r, source + 2), b.source_x = Word(r, source + 3);
  b.dib = BytesFrom(r, dib_word);
  b.usage = usage;
  return b;
}

}  // namespace

bool IsDrawingRecord(std::uint16_t function) {
  static constexpr std::uint16_t kDrawing[] = {
      META_RECTANGLE,  META_ELLIPSE,       META_ROUNDRECT,   META_ARC,         META_PIE,
      META_CHORD,      META_POLYGON,       META_POLYLINE,    META_POLYPOLYGON, META_LINETO,
      META_SETPIXEL,   META_FILLREGION,    META_PAINTREGION, META_TEXTOUT,     META_EXTTEXTOUT,
      META_STRETCHDIB, META_DIBSTRETCHBLT, META_DIBBITBLT,   META_SETDIBTODEV, META_PATBLT};
  return std::find(std::begin(kDrawing), std::end(kDrawing), function) != std::end(kDrawing);
}

std::optional<LogicalRect> ShapeBox(const MetafileRecord& r) {
  switch (r.function) {
    case META_RECTANGLE:
    case META_ELLIPSE:
      return RectAt(r, 0);
    // Two words for the rounding of the corners come before the box.
    case META_ROUNDRECT:
      return RectAt(r, 2);
    // Four words for the two points that bound the arc come before the box.
    case META_ARC:
    case META_PIE:
    case META_CHORD:
      return RectAt(r, 4);
    default:
      return std::nullopt;
  }
}

std::vector<PolygonWords> Polygons(const MetafileRecord& r) {
  const std::size_t words = WordCount(r);
  if (r.function == META_POLYGON || r.function == META_POLYLINE) {
    // The count is cut to the points the record has room for: 9 words that claim 10 points give (9
    // - 1) / 2 = 4. A negative count gives no polygon.
    const int count = std::min<int>(Word(r, 0), words > 0 ? static_cast<int>((words - 1) / 2) : 0);
    if (count <= 0) return {};
    return {{1, count}};
  }
  if (r.function != META_POLYPOLYGON) return {};
  const int polygons = std::max(Word(r, 0), 0);
  // All the counts come before the first point: with 2 polygons of 3 and 4 points, the points
  // start at words 3 and 9, and the record needs 17 words.
  std::size_t at = 1 + static_cast<std::size_t>(polygons);
  std::vector<PolygonWords> out;
  for (int i = 0; i < polygons; ++i) {
    const int count = std::max(Word(r, 1 + i), 0);
    // The first polygon that does not fit ends the list, since the place of each later one depends
    // on its count; those already read are kept.
    if (at + 2 * static_cast<std::size_t>(count) > words) break;
    out.push_back({at, count});
    at += 2 * static_cast<std::size_t>(count);
  }
  return out;
}

std::optional<BlitRecord> ReadBlit(const MetafileRecord& r) {
  // SETDIBTODEV has no raster operation in its words, so its case ignores this value and copies
  // with SRCCOPY.
  const std::uint32_t rop = DoubleWord(r, 0);
  const std::size_t words = WordCount(r);
  switch (r.function) {
    case META_PATBLT:
      return PatternFill(rop, r, 2);
    case META_STRETCHDIB:
      return Copy(rop, r, 3, Word(r, 10), Word(r, 9), Word(r, 8), Word(r, 7), 11, Word(r, 2));
    case META_DIBSTRETCHBLT:
      // The high byte of the function number is the word count of the form without a bitmap:
      // 0x0B41 gives 11, and the destination then fills words 7 to 10, after one unused word.
      if (words == (META_DIBSTRETCHBLT >> 8)) return PatternFill(rop, r, 7);
      return Copy(rop, r, 2, Word(r, 9), Word(r, 8), Word(r, 7), Word(r, 6), 10, DIB_RGB_COLORS);
    case META_DIBBITBLT: {
      // The same test with 0x0940 gives 9 words, the destination in words 5 to 8.
      if (words == (META_DIBBITBLT >> 8)) return PatternFill(rop, r, 5);
      BlitRecord b =
          Copy(rop, r, 2, Word(r, 7), Word(r, 6), Word(r, 5), Word(r, 4), 8, DIB_RGB_COLORS);
      // This record has one size for both source and destination, and only y and x for the source,
      // so the source fields that Copy read from word 2 on are replaced.
      b.source_width = Word(r, 5), b.source_height = Word(r, 4);
      b.source_x = Word(r, 3), b.source_y = Word(r, 2);
      return b;
    }
    case META_SETDIBTODEV: {
      BlitRecord b =
          Copy(SRCCOPY, r, 5, Word(r, 8), Word(r, 7), Word(r, 6), Word(r, 5), 9, Word(r, 0));
      // Here too the size is shared, and the source's y and x stand before it, in words 3 and 4.
      b.source_width = Word(r, 6), b.source_height = Word(r, 5);
      b.source_x = Word(r, 4), b.source_y = Word(r, 3);
      return b;
    }
    default:
      return std::nullopt;
  }
}

namespace {

TextRecord ReadTextOut(const MetafileRecord& r) {
  TextRecord t;
  const auto length = static_cast<std::size_t>(std::max(Word(r, 0), 0));
  // The string is padded to whole words, and the reference point follows it: 5 bytes take 3 words,
  // so y is word 4 and x is word 5.
  const std::size_t padded = (length + 1) / 2;
  t.bytes = BytesFrom(r, 1).substr(0, length);
  t.x = Word(r, 2 + padded), t.y = Word(r, 1 + padded);
  return t;
}

TextRecord ReadExtTextOut(const MetafileRecord& r) {
  TextRecord t;
  const auto length = static_cast<std::size_t>(std::max(Word(r, 2), 0));
  t.options = static_cast<std::uint16_t>(Word(r, 3));
  t.x = Word(r, 1), t.y = Word(r, 0);
  std::size_t at = 4;
  // The rectangle is present only with one of these options, and moves the string from word 4 to
  // word 8. Unlike the shapes' boxes, it is stored left, top, right, bottom.
  if (t.options & (ETO_OPAQUE | ETO_CLIPPED)) {
    t.rect = LogicalRect{static_cast<double>(Word(r, 4)), static_cast<double>(Word(r, 5)),
                         static_cast<double>(Word(r, 6)), static_cast<double>(Word(r, 7))};
    at = 8;
  }
  t.bytes = BytesFrom(r, at).substr(0, length);
  at += (length + 1) / 2;
  // With ETO_PDY the widths come in pairs of x and y, and only the x of each is kept. The list may
  // end up shorter than the text when the record stops early.
  const std::size_t step = t.options & ETO_PDY ? 2 : 1;
  for (std::size_t i = at; i < WordCount(r) && t.dx.size() < length; i += step) {
    t.dx.push_back(Word(r, i));
  }
  return t;
}

}  // namespace

std::optional<TextRecord> ReadText(const MetafileRecord& r) {
  if (r.function == META_TEXTOUT) return ReadTextOut(r);
  if (r.function == META_EXTTEXTOUT) return ReadExtTextOut(r);
  return std::nullopt;
}

}  // namespace tz::metafile
