/*
 * Plays the records of a Windows metafile onto a QImage through one QPainter. Play takes the
 * records in order, Do dispatches each by its function number, and the handlers change the device
 * context in s_ or draw with it. Coordinates pass through mapping_, which has to be recomputed
 * whenever the window or the map mode changes. Code that writes pixels directly ends painter_
 * first and sets it up again afterwards. Spend and Hold count work and memory; past a bound they
 * set stopped_, and playing ends with whatever has been drawn so far.
 */
#include "platform/qt/qt_metafile_player.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/bytes.h"
#include "platform/pictures/charset_text.h"
#include "platform/pictures/raster_ops.h"
#include "platform/qt/qt_color.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_text_run.h"

namespace tz::qt {

namespace {

using namespace pictures;

// The numbers are those of Windows GDI, because records store the raw values and the code compares
// them directly.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int PS_NULL = 5;
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int DIB_PAL_COLORS = 1;
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t PATCOPY = 0x00F00021;
constexpr std::uint16_t ETO_OPAQUE = 0x0002;
constexpr std::uint16_t ETO_CLIPPED = 0x0004;
constexpr std::uint16_t ETO_GLYPH_INDEX = 0x0010;
constexpr std::uint16_t ETO_PDY = 0x2000;
constexpr std::uint16_t TA_UPDATECP = 0x0001;
// TA_HORIZONTAL and TA_VERTICAL are masks, and TA_CENTER and TA_BASELINE have the same bits as
// their masks. A field must be masked and then compared as a whole: TA_CENTER contains the
// TA_RIGHT bit, so a bit test would take centred text for right-aligned.
constexpr std::uint16_t TA_HORIZONTAL = 0x0006;
constexpr std::uint16_t TA_RIGHT = 0x0002;
constexpr std::uint16_t TA_CENTER = 0x0006;
constexpr std::uint16_t TA_VERTICAL = 0x0018;
constexpr std::uint16_t TA_BOTTOM = 0x0008;
constexpr std::uint16_t TA_BASELINE = 0x0018;

struct PenObject {
  // Three fields in one number: the line style in the low four bits, the end cap in 0x0F00 and the
  // join in 0xF000. MakePen takes them apart.
  int style = 0;
  int width = 0;
  QColor color = Qt::black;
};

struct BrushObject {
  // Decides which other fields count: the colour for a solid brush, colour and hatch for a hatched
  // one, nothing for BS_NULL, and the pattern for other numbers.
  int style = BS_SOLID;
  QColor color = Qt::white;
  int hatch = 0;
  QImage pattern;
};

struct FontObject {
  // Logical units, and the sign matters: positive measures the character cell, negative the em,
  // and 0 asks for a default size.
  int height = 0;
  int width = 0;
  // Tenths of a degree, counter-clockwise.
  int escapement = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t charset = ANSI_CHARSET;
  std::uint8_t pitch_and_family = 0;
  QString face;
};

struct PaletteObject {
  std::vector<std::uint32_t> colours;
};

// A region in logical units, as the rectangles of its scan lines.
struct RegionObject {
  std::vector<QRectF> rects;
};

using GdiObject =
    std::variant<std::monostate, PenObject, BrushObject, FontObject, PaletteObject, RegionObject>;

// The playback device context: what SaveDC keeps and RestoreDC brings back.
struct DcState {
  QPointF window_org;
  QSizeF window_ext{1, 1};
  // UpdateMapping asks only whether the mode is MM_ISOTROPIC, so other modes are all mapped alike.
  int map_mode = 8;
  PenObject pen;
  BrushObject brush;
  FontObject font;
  QColor text_color = Qt::black;
  QColor bk_color = Qt::white;
  int bk_mode = OPAQUE;
  int fill_mode = ALTERNATE;
  int rop2 = R2_COPYPEN;
  std::uint16_t text_align = 0;
  int char_extra = 0;
  // Held in logical units, so a change of the mapping moves the point on the image.
  QPointF position;
  // In image pixels; none clips to the image alone.
  std::optional<QRegion> clip;
  // An index into the object table, not a copy. Unlike a selected pen, brush or font, a palette
  // deleted while selected is no longer found; -1 means none was selected.
  int palette = -1;
};

// The words of a record's parameters as a whole number: signed 16 bits.
int P(const MetafileRecord& r, std::size_t word) {
  return Param(r, word);
}

std::uint32_t P32(const MetafileRecord& r, std::size_t word) {
  // The low word comes first. Both halves pass through an unsigned 16-bit type, since a
  // sign-extended low word would overwrite the high one: words 0xFFFF and 0x0001 give 0x0001FFFF,
  // where plain widening would give 0xFFFFFFFF.
  return static_cast<std::uint16_t>(Param(r, word)) |
         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(Param(r, word + 1))) << 16);
}

std::size_t Words(const MetafileRecord& r) {
  return r.params.size() / 2;
}

// The bytes of a record from a word on.
std::string_view From(const MetafileRecord& r, std::size_t word) {
  // Starting at or past the end gives an empty view; substr would throw for a start beyond the
  // end.
  return word * 2 < r.params.size() ? r.params.substr(word * 2) : std::string_view();
}

QStringList FontFamilies(const QString& face, std::uint8_t charset, std::uint8_t pitch) {
  // The order is the order of preference: the record's own face, its counterparts, Japanese faces
  // for a Shift-JIS font, then a generic family. A name may come twice, as IPAGothic does for MS
  // Gothic in that charset; the repeat changes nothing.
  QStringList families{face};
  // Windows faces and their counterparts on a Linux desktop.
  if (face == QStringLiteral("ＭＳ ゴシック") || face == QStringLiteral("MS Gothic")) {
    families << QStringLiteral("IPAGothic");
  } else if (face == QStringLiteral("ＭＳ Ｐゴシック") || face == QStringLiteral("MS PGothic") ||
             face == QStringLiteral("MS UI Gothic")) {
    families << QStringLiteral("IPAPGothic");
  } else if (face == QStringLiteral("ＭＳ 明朝") || face == QStringLiteral("MS Mincho")) {
    families << QStringLiteral("IPAMincho") << QStringLiteral("IPAGothic");
  } else if (face == QStringLiteral("ＭＳ Ｐ明朝") || face == QStringLiteral("MS PMincho")) {
    families << QStringLiteral("IPAPMincho") << QStringLiteral("IPAPGothic");
  } else if (face == QStringLiteral("Arial")) {
    families << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
  } else if (face == QStringLiteral("Times New Roman")) {
    families << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif");
  } else if (face == QStringLiteral("Courier New")) {
    families << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono");
  }
  if (charset == SHIFTJIS_CHARSET) {
    families << QStringLiteral("IPAPGothic") << QStringLiteral("IPAGothic")
             << QStringLiteral("Noto Sans CJK JP");
  }
  // The family sits in the high four bits and the pitch in the low ones, so 0x31 is masked to 0x30
  // and ends in monospace.
  switch (pitch & 0xF0) {
    case 0x10:  // FF_ROMAN
      families << QStringLiteral("serif");
      break;
    case 0x30:  // FF_MODERN
      families << QStringLiteral("monospace");
      break;
    default:
      families << QStringLiteral("sans-serif");
      break;
  }
  return families;
}

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case 0:
      return Qt::HorPattern;
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case 3:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

// The pixels become the image's own, without a copy.
QImage ToQImage(Raster raster) {
  // QImage does not own a buffer handed to it, so the vector lives on the heap and the cleanup
  // function deletes it when the last image sharing the pixels goes. Rows are packed at four bytes
  // a pixel, without padding.
  auto* pixels = new std::vector<std::uint32_t>(std::move(raster.pixels));
  return QImage(
      reinterpret_cast<uchar*>(pixels->data()), raster.width, raster.height,
      static_cast<qsizetype>(raster.width) * 4, QImage::Format_ARGB32,
      [](void* owned) { delete static_cast<std::vector<std::uint32_t>*>(owned); }, pixels);
}

std::uint64_t Area(const QRect& rect) {
  // The empty test comes first because a negative width would wrap to a huge unsigned number. The
  // width is widened before multiplying, so the product is formed in 64 bits.
  return rect.isEmpty() ? 0 : static_cast<std::uint64_t>(rect.width()) * rect.height();
}

class Player {
 public:
  // One Player is good for one playing, since the work count and stopped_ are not reset. The
  // image's own bytes are charged to the memory budget at once; the min leaves 0 for an image
  // larger than the budget, where the unsigned subtraction would wrap.
  Player(const Metafile& metafile, QImage& image)
      : metafile_(metafile),
        image_(image),
        objects_(metafile.object_count),
        memory_left_(kPictureMemoryBudget -
                     std::min<std::uint64_t>(kPictureMemoryBudget, image.sizeInBytes())) {
    // Until a record sets another window, the metafile's own bounds fill the image.
    s_.window_org = QPointF(metafile.left, metafile.top);
    s_.window_ext = QSizeF(metafile.right - metafile.left, metafile.bottom - metafile.top);
    UpdateMapping();
  }

  // False when the playing was stopped: it would have taken more work or memory than its
  // bounds allow.
  bool Play() {
    painter_.begin(&image_);
    SetUpPainter();
    for (const MetafileRecord& record : metafile_.records) {
      // Records that draw nothing cost work too, so a very long list of them also reaches the
      // bound.
      if (!Spend(kRecordWork)) break;
      Do(record);
      if (stopped_) break;
    }
    painter_.end();
    return !stopped_;
  }

 private:
  // Counts work about to be done; false (and the playing stopped) past the bound.
  bool Spend(std::uint64_t units) {
    // Written as a subtraction because work_ + units could overflow; work_ never passes the bound,
    // so the difference cannot wrap. With a bound of 100 and 90 spent, 10 more pass and 11 stop
    // the playing. Once stopped, further calls fail as well.
    if (stopped_ || units > kMetafileWorkBound - work_) {
      stopped_ = true;
      return false;
    }
    work_ += units;
    return true;
  }

  // The pixels of `rect` that lie inside the image, as work.
  bool SpendArea(const QRectF& rect) {
    // A rectangle wholly outside the image costs nothing and does not stop the playing.
    return Spend(Area(rect.toAlignedRect().intersected(ImageRect())));
  }

  // Memory about to be held for a while (a pattern brush's bitmap): false past the budget.
  bool Hold(std::uint64_t bytes) {
    if (stopped_ || bytes > memory_left_) {
      stopped_ = true;
      return false;
    }
    // Nothing is given back when a brush is deleted, so the budget covers what is held over the
    // whole playing, not at one moment.
    memory_left_ -= bytes;
    return true;
  }

  void SetUpPainter() {
    // QPainter::begin resets hints and clipping, so this has to follow each begin.
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    ApplyClip();
  }

  void ApplyClip() {
    if (s_.clip) {
      painter_.setClipRegion(*s_.clip);
    } else {
      painter_.setClipping(false);
    }
  }

  // Logical to image coordinates: the window onto the whole image.
  void UpdateMapping() {
    const WindowMapping m = MapWindow(s_.window_org.x(), s_.window_org.y(), s_.window_ext.width(),
                                      s_.window_ext.height(), s_.map_mode == MM_ISOTROPIC,
                                      image_.width(), image_.height());
    // The transform only scales and shifts. That is why lengths can be converted with m11 and m22
    // alone.
    mapping_ = QTransform(m.scale_x, 0, 0, m.scale_y, m.offset_x, m.offset_y);
  }

  QPointF Dev(double x, double y) const { return mapping_.map(QPointF(x, y)); }
  QRectF DevRect(double l, double t, double r, double b) const {
    // A mirrored axis or swapped corners would give a negative width or height; normalizing lets
    // the shape code rely on left and top being the smaller edges.
    return QRectF(Dev(l, t), Dev(r, b)).normalized();
  }
  // Pen widths, font sizes and spacings need the size of the scale without its sign, which only
  // tells the direction of the axis.
  double ScaleX() const { return std::abs(mapping_.m11()); }
  double ScaleY() const { return std::abs(mapping_.m22()); }

  QColor Colour(const MetafileRecord& r, std::size_t word) const {
    const std::uint32_t c = P32(r, word);
    // PALETTEINDEX: an entry of the selected palette.
    if ((c >> 24) == 1) {
      if (const auto* palette = SelectedPalette(); palette && (c & 0xFFFF) < palette->size()) {
        return QColor::fromRgb(palette->at(c & 0xFFFF));
      }
    }
    // An index without a matching palette entry ends here too and is read as a plain colour:
    // 0x01000005 with no palette becomes colour value 5.
    return ToQColor(c & 0xFFFFFF);
  }

  const std::vector<std::uint32_t>* SelectedPalette() const {
    if (s_.palette < 0 || static_cast<std::size_t>(s_.palette) >= objects_.size()) return nullptr;
    // The selected number is stored unchecked, so its slot may be empty or hold another kind of
    // object; get_if then gives null.
    const auto* palette = std::get_if<PaletteObject>(&objects_[s_.palette]);
    return palette ? &palette->colours : nullptr;
  }

  // --- Objects -------------------------------------------------------------------------------

  // A new object takes the lowest free place of the object table.
  void AddObject(GdiObject object) {
    // Later records name objects by this position, so each create record has to fill a place even
    // when its data is unusable, or the following numbers would shift. With places 0 and 2 taken,
    // the next object becomes 1.
    for (GdiObject& slot : objects_) {
      if (std::holds_alternative<std::monostate>(slot)) {
        slot = std::move(object);
        return;
      }
    }
    // A file may create more objects than it declared; the table then grows.
    objects_.push_back(std::move(object));
  }

  void SelectObject(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return;
    // Pens, brushes and fonts are copied into s_, so deleting the object later leaves the drawing
    // state alone. A region becomes the clip instead. Palettes have their own record, and an empty
    // place changes nothing.
    const GdiObject& object = objects_[index];
    if (const auto* pen = std::get_if<PenObject>(&object)) s_.pen = *pen;
    if (const auto* brush = std::get_if<BrushObject>(&object)) s_.brush = *brush;
    if (const auto* font = std::get_if<FontObject>(&object)) s_.font = *font;
    if (std::holds_alternative<RegionObject>(object)) SelectClipRegion(index);
  }

  void CreatePen(const MetafileRecord& r) {
    // Word 2 is the unused y half of the width, which GDI stores as a point; the colour therefore
    // starts at word 3.
    AddObject(PenObject{static_cast<std::uint16_t>(P(r, 0)), P(r, 1), Colour(r, 3)});
  }

  void CreateBrush(const MetafileRecord& r) {
    // The colour is resolved now, so selecting another palette later does not change this brush.
    AddObject(BrushObject{static_cast<std::uint16_t>(P(r, 0)), Colour(r, 1), P(r, 3), {}});
  }

  void CreatePatternBrush(const MetafileRecord& r) {
    BrushObject brush;
    // A style that MakeBrush does not name, which leads it to the pattern.
    brush.style = 3;
    // Dib only checks that decoding fits the memory left; Hold charges the bitmap for good,
    // because the brush keeps it. An unreadable bitmap still yields an object, a null brush, so
    // that the numbering holds.
    if (auto image = Dib(From(r, 2), P(r, 1)); image && Hold(image->sizeInBytes())) {
      brush.pattern = *image;
    } else {
      brush.style = BS_NULL;
    }
    AddObject(brush);
  }

  void CreateFont(const MetafileRecord& r) {
    FontObject f;
    f.height = P(r, 0);
    f.width = P(r, 1);
    f.escapement = P(r, 2);
    f.weight = P(r, 4);
    const std::string_view b = r.params;
    // Five 16-bit words fill bytes 0 to 9, eight single bytes follow at 10 to 17, and the face
    // name starts at 18 with at most 32 bytes. A shorter record keeps the defaults for the single
    // bytes.
    if (Fits(b, 10, 8)) {
      f.italic = U8(b, 10) != 0;
      f.underline = U8(b, 11) != 0;
      f.strike_out = U8(b, 12) != 0;
      f.charset = U8(b, 13);
      f.pitch_and_family = U8(b, 17);
    }
    std::string_view face = b.size() > 18 ? b.substr(18, 32) : std::string_view();
    // Without a zero byte find returns npos, and substr keeps the whole name.
    face = face.substr(0, face.find('\0'));
    Text name;
    // The name is encoded in the font's own charset, so f.charset must have been read before this.
    for (const CharsetCharacter& c : SplitCharsetText(face, f.charset)) name += c.text;
    f.face = ToQString(name);
    AddObject(f);
  }

  void CreatePalette(const MetafileRecord& r) {
    PaletteObject palette;
    const std::string_view b = r.params;
    const int count = Fits(b, 2, 2) ? U16(b, 2) : 0;
    // Entries take four bytes each, the first three being red, green and blue: entry 2 starts at
    // byte 12. A count larger than the data ends at the last complete entry.
    for (int i = 0; i < count && Fits(b, 4 + 4 * i, 4); ++i) {
      const std::size_t at = 4 + 4 * static_cast<std::size_t>(i);
      palette.colours.push_back(Rgb(U8(b, at), U8(b, at + 1), U8(b, at + 2)));
    }
    AddObject(palette);
  }

  void CreateRegion(const MetafileRecord& r) {
    RegionObject region;
    const std::string_view b = r.params;
    const int scans = Fits(b, 10, 2) ? S16(b, 10) : 0;
    std::size_t at = 22;
    for (int i = 0; i < scans && Fits(b, at, 6); ++i) {
      // A scan is a count of x values, its top and bottom, the x values in left and right pairs,
      // and the count once more. A count of 4 gives two rectangles and takes 6 + 8 + 2 = 16 bytes.
      const int count = U16(b, at), top = S16(b, at + 2), bottom = S16(b, at + 4);
      at += 6;
      for (int k = 0; k + 1 < count && Fits(b, at, 4); k += 2, at += 4) {
        region.rects.emplace_back(QPointF(S16(b, at), top), QPointF(S16(b, at + 2), bottom));
      }
      at += 2;  // the count again
    }
    AddObject(region);
  }

  void DeleteObject(int index) {
    // The empty value marks the place as free for AddObject. The other objects keep their numbers.
    if (index >= 0 && static_cast<std::size_t>(index) < objects_.size()) objects_[index] = {};
  }

  // --- Clipping ------------------------------------------------------------------------------

  QRect ImageRect() const { return image_.rect(); }

  QRect DevPixels(double l, double t, double r, double b) const {
    const QRectF d = DevRect(l, t, r, b);
    // QRect counts its right and bottom pixels as inside, hence the minus one: edges 10 and 20
    // give pixels 10 to 19. Rectangles that share an edge therefore share no pixel.
    return QRect(QPoint(qRound(d.left()), qRound(d.top())),
                 QPoint(qRound(d.right()) - 1, qRound(d.bottom()) - 1));
  }

  QRegion DevRegion(const RegionObject& region) const {
    // Regions are mapped when used, not when created, so the mapping in force at that moment
    // counts. Once turned into a clip they stay where they are on the image.
    QRegion out;
    for (const QRectF& rect : region.rects) {
      out += DevPixels(rect.left(), rect.top(), rect.right(), rect.bottom());
    }
    return out;
  }

  void SetClip(std::optional<QRegion> clip) {
    s_.clip = std::move(clip);
    // The result can be ignored: when the bound is passed stopped_ is set, and Play ends after
    // this record.
    if (s_.clip) Spend(static_cast<std::uint64_t>(s_.clip->rectCount()));
    ApplyClip();
  }

  void IntersectClipRect(const MetafileRecord& r) {
    // Without a clip the whole image is the starting region. The record lists bottom, right, top,
    // left, so word 3 is the left edge.
    const QRegion base = s_.clip.value_or(QRegion(ImageRect()));
    SetClip(base.intersected(DevPixels(P(r, 3), P(r, 2), P(r, 1), P(r, 0))));
  }

  void ExcludeClipRect(const MetafileRecord& r) {
    const QRegion base = s_.clip.value_or(QRegion(ImageRect()));
    SetClip(base.subtracted(DevPixels(P(r, 3), P(r, 2), P(r, 1), P(r, 0))));
  }

  void SelectClipRegion(int index) {
    // Stays null for a number that names no region, which ends the clipping just as an empty
    // region does.
    const RegionObject* region = nullptr;
    if (index >= 0 && static_cast<std::size_t>(index) < objects_.size()) {
      region = std::get_if<RegionObject>(&objects_[index]);
    }
    // An empty region stands for none: the clipping ends.
    if (region == nullptr || region->rects.empty()) {
      SetClip(std::nullopt);
    } else {
      SetClip(DevRegion(*region));
    }
  }

  void OffsetClipRegion(const MetafileRecord& r) {
    if (!s_.clip) return;
    QRegion moved = *s_.clip;
    // A distance takes the scale but not the offset of the mapping. The signed factors are used,
    // not ScaleX and ScaleY, so that the clip moves the right way on a mirrored axis.
    moved.translate(qRound(P(r, 1) * mapping_.m11()), qRound(P(r, 0) * mapping_.m22()));
    SetClip(moved);
  }

  // --- Pens, brushes and shapes --------------------------------------------------------------

  QPen MakePen() const {
    const PenObject& p = s_.pen;
    const int style = p.style & 0x0F;
    if (style == PS_NULL) return Qt::NoPen;
    // Never thinner than one pixel, so a width of 0 or a strongly reduced picture still shows its
    // lines.
    QPen pen(p.color, std::max(1.0, p.width * ScaleX()));
    // Dashes are kept for thin lines; wider pens are drawn solid. A dashed pen of width 3 keeps
    // its dashes at scale 0.4 (1.2 pixels) and loses them at scale 1.
    const bool thin = pen.widthF() <= 1.5;
    if (thin && style == 1) pen.setStyle(Qt::DashLine);
    if (thin && style == 2) pen.setStyle(Qt::DotLine);
    if (thin && style == 3) pen.setStyle(Qt::DashDotLine);
    if (thin && style == 4) pen.setStyle(Qt::DashDotDotLine);
    const int cap = p.style & 0x0F00, join = p.style & 0xF000;
    pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == 0x1000   ? Qt::BevelJoin
                     : join == 0x2000 ? Qt::MiterJoin
                                      : Qt::RoundJoin);
    return pen;
  }

  QBrush MakeBrush() const {
    const BrushObject& b = s_.brush;
    switch (b.style) {
      case BS_SOLID:
        return QBrush(b.color);
      case BS_NULL:
        return Qt::NoBrush;
      case BS_HATCHED:
        return QBrush(b.color, HatchStyle(b.hatch));
      default:
        // A null pattern paints nothing.
        return b.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(b.pattern);
    }
  }

  bool Fills() const { return s_.brush.style != BS_NULL; }

  void FillPath(QPainter& painter, const QPainterPath& path) const {
    if (!Fills()) return;
    // A hatch brush covers just its lines, so in opaque mode the background colour goes underneath
    // first.
    if (s_.brush.style == BS_HATCHED && s_.bk_mode == OPAQUE) {
      painter.fillPath(path, s_.bk_color);
    }
    painter.fillPath(path, MakeBrush());
  }

  // Lines go through the middle of the pixels their coordinates name.
  void StrokePath(QPainter& painter, const QPainterPath& path) const {
    const QPen pen = MakePen();
    if (pen.style() == Qt::NoPen) return;
    // At coordinate 10 a one-pixel pen is centred on 10.5 and covers pixel 10, rather than half of
    // 9 and half of 10.
    painter.strokePath(path.translated(0.5, 0.5), pen);
  }

  void Draw(QPainterPath path, bool fill, bool stroke) {
    // This mix leaves the picture unchanged, so it returns before any work is counted.
    if (s_.rop2 == R2_NOP) return;
    // Fill modes other than ALTERNATE count as winding.
    path.setFillRule(s_.fill_mode == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill);
    auto draw = [&](QPainter& painter) {
      if (fill) FillPath(painter, path);
      if (stroke) StrokePath(painter, path);
    };
    // The pixels the shape may cover: its box, widened by the pen and the smoothing of its
    // edges, inside the image and the clip.
    const double reach = (stroke ? MakePen().widthF() : 0) + 2;
    QRect area = path.boundingRect()
                     .adjusted(-reach, -reach, reach, reach)
                     .toAlignedRect()
                     .intersected(ImageRect());
    if (s_.clip) area = area.intersected(s_.clip->boundingRect());
    if (!Spend(Area(area))) return;
    if (s_.rop2 == R2_COPYPEN) {
      draw(painter_);
      return;
    }
    // Another mix: the shape is drawn apart over its own pixels, then mixed with the picture
    // pixel by pixel.
    if (area.isEmpty() || !Spend((kRasterOpWork - 1) * Area(area))) return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
      // The inner scope ends this painter before MixLayer reads the layer's pixels.
      QPainter painter(&layer);
      painter.setRenderHints(painter_.renderHints());
      // After this shift the clip and the path can be given in image coordinates, so the clip must
      // be set later than the translation.
      painter.translate(-area.topLeft());
      if (s_.clip) painter.setClipRegion(*s_.clip);
      draw(painter);
    }
    MixLayer(area, layer);
  }

  // Mixes a shape drawn apart over `area` with the picture by the binary raster operation: its
  // pixels (more than half covered) are the pattern, the picture's the destination.
  void MixLayer(QRect area, const QImage& layer) {
    const QRegion region = s_.clip.value_or(QRegion(ImageRect())).intersected(area);
    if (region.isEmpty()) return;
    // The rows are written directly below, which must not happen while a painter is active on the
    // image.
    painter_.end();
    RopMixer mixer(Rop3OfRop2(s_.rop2));
    for (const QRect& rect : region) {
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        // Shifted back by the area's left edge, so that the same x indexes the layer's row and the
        // picture's.
        const auto* shape =
            reinterpret_cast<const QRgb*>(layer.constScanLine(y - area.top())) - area.left();
        for (int x = rect.left(); x <= rect.right(); ++x) {
          // Mixing is all or nothing: alpha 127 leaves the pixel as it was, 128 mixes it fully.
          // Shapes drawn this way have hard edges.
          if (qAlpha(shape[x]) < 128) continue;
          const std::optional<std::uint32_t> d =
              qAlpha(line[x]) == 0 ? std::nullopt : std::optional(qUnpremultiply(line[x]));
          line[x] = mixer.Mix(qUnpremultiply(shape[x]), 0, d);
        }
      }
    }
    // Ending the painter lost its hints and clip, the settings that last from record to record;
    // SetUpPainter restores them from s_.
    painter_.begin(&image_);
    SetUpPainter();
  }

  QPainterPath Polygon(const MetafileRecord& r, std::size_t first, int count) const {
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
      const std::size_t at = first + 2 * static_cast<std::size_t>(i);
      const QPointF p = Dev(P(r, at), P(r, at + 1));
      if (i == 0) {
        path.moveTo(p);
      } else {
        path.lineTo(p);
      }
    }
    return path;
  }

  void Polygon(const MetafileRecord& r, bool closed) {
    // The declared count is cut to the points present, two words each after the count: 8 words
    // hold (8 - 1) / 2 = 3 points, whatever the record claims.
    const int count = std::min<int>(P(r, 0), static_cast<int>((Words(r) - 1) / 2));
    if (count <= 0) return;
    QPainterPath path = Polygon(r, 1, count);
    if (closed) path.closeSubpath();
    // A polyline is neither closed nor filled.
    Draw(path, closed, true);
  }

  void PolyPolygon(const MetafileRecord& r) {
    const int polygons = P(r, 0);
    // The counts come first, then all the points. Two polygons of 3 and 4 points have their points
    // from word 3 and from word 9.
    std::size_t at = 1 + static_cast<std::size_t>(std::max(polygons, 0));
    QPainterPath path;
    for (int i = 0; i < polygons; ++i) {
      const int count = std::max(P(r, 1 + i), 0);
      // A polygon that runs past the record ends the reading; the ones before it are still drawn.
      if (at + 2 * static_cast<std::size_t>(count) > Words(r)) break;
      QPainterPath one = Polygon(r, at, count);
      one.closeSubpath();
      // Gathering the polygons in one path applies the fill rule across them, so that overlapping
      // ones can cut holes.
      path.addPath(one);
      at += 2 * static_cast<std::size_t>(count);
    }
    Draw(path, true, true);
  }

  // Arcs run counter-clockwise on the screen from the start radial to the end radial.
  void ArcShape(const MetafileRecord& r, std::uint16_t function) {
    // The words run backwards: the box in 7 to 4, the start point in 3 and 2, the end point in 1
    // and 0.
    const QRectF box = DevRect(P(r, 7), P(r, 6), P(r, 5), P(r, 4));
    if (box.width() <= 0 || box.height() <= 0) return;
    const QPointF c = box.center();
    auto angle = [&](QPointF p) {
      // Dividing by the box's size turns the ellipse into a circle, as Qt measures arc angles, and
      // y is negated because it grows downwards. In a box 200 by 100, a point 100 right of and 50
      // above the centre gives atan2(0.5, 0.5), 45 degrees.
      return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 /
             std::numbers::pi;
    };
    const double start = angle(Dev(P(r, 3), P(r, 2)));
    // The loop makes the sweep positive: from 90 to 0 degrees it becomes 270, and two equal
    // radials give a full turn.
    double sweep = angle(Dev(P(r, 1), P(r, 0))) - start;
    while (sweep <= 0) sweep += 360;
    QPainterPath path;
    if (function == META_PIE) {
      path.moveTo(c);
      path.arcTo(box, start, sweep);
      path.closeSubpath();
    } else {
      // arcMoveTo starts the path on the arc itself; otherwise arcTo would draw a line to it from
      // the path's origin.
      path.arcMoveTo(box, start);
      path.arcTo(box, start, sweep);
      if (function == META_CHORD) path.closeSubpath();
    }
    Draw(path, function != META_ARC, true);
  }

  void RectShape(const MetafileRecord& r, std::uint16_t function) {
    const QRectF box = DevRect(P(r, 3), P(r, 2), P(r, 1), P(r, 0));
    QPainterPath path;
    if (function == META_ELLIPSE) {
      path.addEllipse(box);
    } else {
      path.addRect(box);
    }
    Draw(path, true, true);
  }

  void RoundRect(const MetafileRecord& r) {
    const QRectF box = DevRect(P(r, 5), P(r, 4), P(r, 3), P(r, 2));
    QPainterPath path;
    // The record gives the full width and height of the corner ellipse, while Qt wants its radii.
    path.addRoundedRect(box, P(r, 1) * ScaleX() / 2, P(r, 0) * ScaleY() / 2);
    Draw(path, true, true);
  }

  void LineTo(const MetafileRecord& r) {
    const QPointF to(P(r, 1), P(r, 0));
    QPainterPath path(Dev(s_.position.x(), s_.position.y()));
    path.lineTo(Dev(to.x(), to.y()));
    // The next line starts here, even when this one is not drawn.
    s_.position = to;
    Draw(path, false, true);
  }

  void SetPixel(const MetafileRecord& r) {
    const QPointF p = Dev(P(r, 3), P(r, 2));
    // One image pixel at any scale, and painted without regard to the binary raster operation.
    painter_.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1), Colour(r, 0));
  }

  void FillRegion(int region_index, std::optional<int> brush_index) {
    if (region_index < 0 || static_cast<std::size_t>(region_index) >= objects_.size()) return;
    const auto* region = std::get_if<RegionObject>(&objects_[region_index]);
    if (region == nullptr) return;
    // Draw takes its brush from s_, so the wanted one is put there for the call and the old one
    // restored after it. Without a brush number, or with one that names no brush, the current
    // brush fills the region.
    const BrushObject saved = s_.brush;
    if (brush_index && *brush_index >= 0 &&
        static_cast<std::size_t>(*brush_index) < objects_.size()) {
      if (const auto* brush = std::get_if<BrushObject>(&objects_[*brush_index])) s_.brush = *brush;
    }
    QPainterPath path;
    for (const QRect& rect : DevRegion(*region)) path.addRect(rect);
    Draw(path, true, false);
    s_.brush = saved;
  }

  // --- Bitmaps -------------------------------------------------------------------------------

  // A record's packed bitmap, decoded when it and the parts cut from it fit the memory left;
  // beyond that the playing stops.
  std::optional<QImage> Dib(std::string_view dib, int colour_usage) {
    // The size comes from the bitmap's header, so an oversized one is refused before it is
    // decoded.
    const auto declared = DibDeclaredSize(dib);
    if (!declared) return std::nullopt;
    const auto pixels = static_cast<std::uint64_t>(declared->first) * declared->second;
    // The bitmap, and at most a part of it and that part mirrored.
    if (3 * 4 * pixels > memory_left_ || !Spend(pixels)) {
      stopped_ = true;
      return std::nullopt;
    }
    const auto* palette = colour_usage == DIB_PAL_COLORS ? SelectedPalette() : nullptr;
    static const std::vector<std::uint32_t> kNoPalette;
    // The empty palette tells the decoder that palette colours were asked for but none are
    // selected; null is what bitmaps with their own colours pass.
    if (colour_usage == DIB_PAL_COLORS && palette == nullptr) palette = &kNoPalette;
    auto raster = DecodeDib(dib, palette);
    // An unreadable bitmap skips its drawing, and the playing goes on.
    if (!raster) return std::nullopt;
    return ToQImage(std::move(*raster));
  }

  // Runs `mix(x, y)` → (pattern, source) over the image pixels of `area` inside the clip and
  // stores the raster operation's result (MixPixel: a transparent pixel counts as white).
  template <typename Mix>
  void MixPixels(QRect area, std::uint8_t code, Mix mix) {
    const QRegion region =
        s_.clip.value_or(QRegion(ImageRect())).intersected(area.intersected(ImageRect()));
    if (region.isEmpty()) return;
    painter_.end();
    RopMixer mixer(code);
    for (const QRect& rect : region) {
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
          const auto ps = mix(x, y);
          // No value from `mix` leaves the pixel untouched.
          if (!ps) continue;
          const std::optional<std::uint32_t> d =
              qAlpha(line[x]) == 0 ? std::nullopt : std::optional(qUnpremultiply(line[x]));
          line[x] = mixer.Mix(ps->first, ps->second, d);
        }
      }
    }
    painter_.begin(&image_);
    SetUpPainter();
  }

  // Pixel mixing knows one flat colour a brush: a hatched brush counts as solid, a pattern brush
  // as its default white, and a null brush as black.
  QRgb PatternColour() const { return Fills() ? s_.brush.color.rgb() : qRgb(0, 0, 0); }

  // Copies a bitmap (or, without one, the brush) onto the destination rectangle in logical
  // units, mirrored where its width or height is negative.
  void Blit(std::uint32_t rop, QRectF dest, const std::optional<QImage>& source) {
    const QPointF a = Dev(dest.left(), dest.top());
    // Built by adding the signed size, so b lies left of or above a exactly when the result is
    // mirrored on the image. A negative width on a mirrored axis cancels out and flips nothing.
    const QPointF b = Dev(dest.left() + dest.width(), dest.top() + dest.height());
    const QRectF target = QRectF(a, b).normalized();
    if (target.isEmpty() || !SpendArea(target)) return;
    QImage image;
    if (source) image = source->mirrored(b.x() < a.x(), b.y() < a.y());
    if (rop == SRCCOPY && source) {
      // Enlarged, a bitmap keeps its pixels square as the system stretches it; shrunk, it is
      // averaged rather than thinned out.
      const bool enlarged = target.width() >= image.width() && target.height() >= image.height();
      // Shrunk, the copy is averaged first, unless it is far larger than the picture in one
      // direction (that copy would be huge and mostly cut off).
      const bool modest =
          target.width() <= 2.0 * image_.width() && target.height() <= 2.0 * image_.height();
      if (!enlarged && modest) {
        // At least one pixel each way, since scaling to an empty size gives a null image.
        image = image.scaled(target.size().toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
      }
      painter_.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
      painter_.drawImage(target, image);
      // The hint outlasts the record, so the usual setting is put back.
      painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
      return;
    }
    if (rop == PATCOPY && !source) {
      QPainterPath path;
      path.addRect(target);
      // Filling through the painter keeps hatches and patterns, which the pixel mixing below would
      // reduce to one colour.
      if (s_.rop2 != R2_NOP) FillPath(painter_, path);
      return;
    }
    const QRect pixels(QPoint(qRound(target.left()), qRound(target.top())),
                       QPoint(qRound(target.right()) - 1, qRound(target.bottom()) - 1));
    if (pixels.isEmpty()) return;
    const QRgb pattern = PatternColour();
    // Each pixel takes its source pixel (the nearest, as masks need), so that no scaled copy
    // is made however large the destination.
    const double kx = source ? static_cast<double>(image.width()) / pixels.width() : 0;
    const double ky = source ? static_cast<double>(image.height()) / pixels.height() : 0;
    // The operation's code sits in bits 16 to 23: 0x00CC0020 gives 0xCC.
    MixPixels(
        pixels, static_cast<std::uint8_t>(rop >> 16),
        [&](int x, int y) -> std::optional<std::pair<QRgb, QRgb>> {
          if (!source) return std::pair{pattern, QRgb(0)};
          const int sx = std::min(static_cast<int>((x - pixels.left()) * kx), image.width() - 1);
          const int sy = std::min(static_cast<int>((y - pixels.top()) * ky), image.height() - 1);
          return std::pair{pattern, image.pixel(sx, sy)};
        });
  }

  // The part of a record's bitmap that its source rectangle names (its rows counted from the
  // bottom of a bottom-up bitmap), cut to the bitmap, and the part of the destination (logical
  // units) that it maps onto.
  struct Part {
    QImage image;
    QRectF destination;
  };
  std::optional<Part> SourcePart(std::string_view dib, int usage, int x, int y, int w, int h,
                                 QRectF destination) {
    auto image = Dib(dib, usage);
    if (!image) return std::nullopt;
    // Turned into a row counted from the top: in a bitmap 100 high, y 10 and height 20 start at
    // row 70. A negative height only mirrors, so its size is what counts.
    if (DibIsBottomUp(dib)) y = image->height() - y - std::abs(h);
    const auto part =
        ClipBlit({static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                  static_cast<double>(h)},
                 {destination.x(), destination.y(), destination.width(), destination.height()},
                 image->width(), image->height());
    if (!part) return std::nullopt;
    const QRect cut(part->x, part->y, part->width, part->height);
    // The whole bitmap is shared rather than copied. The cut and its mirrored copy are the two
    // further images that Dib allows for.
    QImage copy = cut == image->rect() ? *image : image->copy(cut);
    if (part->mirror_x || part->mirror_y) copy = copy.mirrored(part->mirror_x, part->mirror_y);
    const BlitRect& d = part->destination;
    return Part{std::move(copy), QRectF(d.x, d.y, d.width, d.height)};
  }

  void StretchDib(const MetafileRecord& r) {
    const std::uint32_t rop = P32(r, 0);
    // The source stands in words 3 to 6 and the destination in 7 to 10, both as height, width, y,
    // x; the bitmap begins at word 11.
    auto source = SourcePart(From(r, 11), P(r, 2), P(r, 6), P(r, 5), P(r, 4), P(r, 3),
                             QRectF(P(r, 10), P(r, 9), P(r, 8), P(r, 7)));
    if (source) Blit(rop, source->destination, source->image);
  }

  void DibStretchBlt(const MetafileRecord& r) {
    const std::uint32_t rop = P32(r, 0);
    // A record without a bitmap has exactly as many words as the high byte of its function number
    // says. That form has a reserved word before the destination, which is why the destination's
    // numbers are one higher here than below.
    if (Words(r) == (META_DIBSTRETCHBLT >> 8)) {
      Blit(rop, QRectF(P(r, 10), P(r, 9), P(r, 8), P(r, 7)), std::nullopt);
      return;
    }
    auto source = SourcePart(From(r, 10), 0, P(r, 5), P(r, 4), P(r, 3), P(r, 2),
                             QRectF(P(r, 9), P(r, 8), P(r, 7), P(r, 6)));
    if (source) Blit(rop, source->destination, source->image);
  }

  void DibBitBlt(const MetafileRecord& r) {
    const std::uint32_t rop = P32(r, 0);
    if (Words(r) == (META_DIBBITBLT >> 8)) {
      Blit(rop, QRectF(P(r, 8), P(r, 7), P(r, 6), P(r, 5)), std::nullopt);
      return;
    }
    const int w = P(r, 5), h = P(r, 4);
    // The same size serves source and destination, as this record does not stretch.
    auto source = SourcePart(From(r, 8), 0, P(r, 3), P(r, 2), w, h, QRectF(P(r, 7), P(r, 6), w, h));
    if (source) Blit(rop, source->destination, source->image);
  }

  void SetDibToDevice(const MetafileRecord& r) {
    const int w = P(r, 6), h = P(r, 5);
    auto source =
        SourcePart(From(r, 9), P(r, 0), P(r, 4), P(r, 3), w, h, QRectF(P(r, 8), P(r, 7), w, h));
    // The record names no raster operation; it copies.
    if (source) Blit(SRCCOPY, source->destination, source->image);
  }

  void PatBlt(const MetafileRecord& r) {
    Blit(P32(r, 0), QRectF(P(r, 5), P(r, 4), P(r, 3), P(r, 2)), std::nullopt);
  }

  // --- Text ----------------------------------------------------------------------------------

  QFont MakeFont() const {
    const FontObject& f = s_.font;
    QFont font;
    font.setFamilies(FontFamilies(f.face, f.charset, f.pitch_and_family));
    // Rounded to the nearest hundred: 650 becomes 700 and 640 becomes 600.
    font.setWeight(static_cast<QFont::Weight>(std::clamp((f.weight + 50) / 100 * 100, 100, 900)));
    // Weight 0 means the default, but the clamp above has made it 100, the thinnest.
    if (f.weight == 0) font.setWeight(QFont::Normal);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strike_out);
    font.setKerning(false);
    double size = f.height == 0 ? 12.0 : std::abs(f.height) * ScaleY();
    if (f.height > 0) {
      // A positive height is the character cell's: the em is that less the internal leading.
      QFont probe = font;
      probe.setPixelSize(100);
      const QFontMetricsF m(probe);
      // At 100 pixels the probe shows how much taller the cell is than the em. With ascent and
      // descent adding up to 125, a cell of 50 needs an em of 40.
      size *= 100.0 / (m.ascent() + m.descent());
    }
    // Letters far larger than the picture cannot show; so large a font would be slow to draw.
    const double largest = 4.0 * std::max(image_.width(), image_.height());
    font.setPixelSize(std::max(1, qRound(std::min(size, largest))));
    if (f.width != 0) {
      // Measured after the pixel size is set, because the stretch is a percentage of the natural
      // width at that size: 12 pixels wanted over 8 natural give 150.
      const double natural = QFontMetricsF(font).averageCharWidth();
      if (natural > 0) {
        font.setStretch(std::clamp(qRound(100 * std::abs(f.width) * ScaleX() / natural), 1, 4000));
      }
    }
    return font;
  }

  // The record's string as one run of the text engine, in its bidirectional order and joined
  // as its script joins; each character's cell as wide as the record's spacing says, where it
  // gives one.
  void DrawText(QPointF reference, std::string_view bytes, const std::vector<int>& dx,
                std::uint16_t options, std::optional<QRectF> rect) {
    constexpr std::uint16_t ETO_RTLREADING = 0x0080;
    constexpr std::uint16_t TA_RTLREADING = 0x0100;
    const QFont font = MakeFont();
    const QFontMetricsF metrics(font);
    std::vector<RunCharacter> characters;
    std::size_t byte = 0;
    for (const CharsetCharacter& c : SplitCharsetText(bytes, s_.font.charset)) {
      std::optional<double> advance;
      // The record gives one distance per byte, so a two-byte character adds up two of them: 7 and
      // 7 at scale 2 make 28 pixels. A character the list does not fully cover gets no advance.
      if (byte + c.bytes <= dx.size()) {
        advance = 0;
        for (std::size_t i = byte; i < byte + c.bytes; ++i) *advance += dx[i] * ScaleX();
      }
      byte += c.bytes;
      characters.push_back({ToQString(c.text), advance});
    }
    const bool right_to_left = (options & ETO_RTLREADING) || (s_.text_align & TA_RTLREADING);
    const TextRun run(characters, font, right_to_left, s_.char_extra * ScaleX());
    const double total = run.Width();
    const bool update = (s_.text_align & TA_UPDATECP) != 0;
    // In this mode the record's own point is ignored and the text starts at the current position.
    if (update) reference = s_.position;
    const QPointF origin = Dev(reference.x(), reference.y());
    const std::uint16_t horizontal = s_.text_align & TA_HORIZONTAL;
    const std::uint16_t vertical = s_.text_align & TA_VERTICAL;
    const double x0 = horizontal == TA_CENTER ? -total / 2 : horizontal == TA_RIGHT ? -total : 0;
    // The baseline's distance below the reference point. With ascent 12 and descent 3, top
    // alignment gives 12, bottom alignment -3.
    const double baseline = vertical == TA_BASELINE ? 0
                            : vertical == TA_BOTTOM ? -metrics.descent()
                                                    : metrics.ascent();
    painter_.save();
    // The rectangle is already in image pixels, so it is filled and clipped before the painter is
    // moved and turned, and stays upright.
    if (rect && (options & ETO_OPAQUE)) painter_.fillRect(*rect, s_.bk_color);
    if (rect && (options & ETO_CLIPPED)) painter_.setClipRect(*rect, Qt::IntersectClip);
    painter_.translate(origin);
    // QPainter turns clockwise for positive angles, so an escapement of 900 becomes -90 degrees.
    if (s_.font.escapement != 0) painter_.rotate(-s_.font.escapement / 10.0);
    if (s_.bk_mode == OPAQUE) {
      painter_.fillRect(QRectF(x0, baseline - metrics.ascent(), total, metrics.height()),
                        s_.bk_color);
    }
    painter_.setPen(s_.text_color);
    run.Draw(painter_, x0, baseline);
    painter_.restore();
    if (update && horizontal != TA_CENTER) {
      // The width is in pixels and the position in logical units, hence the division.
      // Right-aligned text moves the position left; centred text leaves it.
      s_.position.rx() += (horizontal == TA_RIGHT ? -total : total) / ScaleX();
    }
  }

  void TextOut(const MetafileRecord& r) {
    const int length = std::max(P(r, 0), 0);
    // The text is padded to whole words, with y and x after it: 5 bytes take 3 words, leaving y in
    // word 4 and x in word 5.
    const std::size_t padded = (static_cast<std::size_t>(length) + 1) / 2;
    const std::string_view text = From(r, 1).substr(0, static_cast<std::size_t>(length));
    DrawText(QPointF(P(r, 2 + padded), P(r, 1 + padded)), text, {}, 0, std::nullopt);
  }

  void ExtTextOut(const MetafileRecord& r) {
    const int length = std::max(P(r, 2), 0);
    const auto options = static_cast<std::uint16_t>(P(r, 3));
    if (options & ETO_GLYPH_INDEX) return;  // glyph numbers of a font we do not have
    std::size_t at = 4;
    std::optional<QRectF> rect;
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
      // The rectangle is present only with one of these options and pushes the text from word 4 to
      // word 8.
      rect = DevRect(P(r, 4), P(r, 5), P(r, 6), P(r, 7));
      at = 8;
    }
    const std::string_view text = From(r, at).substr(0, static_cast<std::size_t>(length));
    at += (static_cast<std::size_t>(length) + 1) / 2;
    std::vector<int> dx;
    // With ETO_PDY the distances come in x and y pairs, of which the x is read.
    const std::size_t step = options & ETO_PDY ? 2 : 1;
    for (std::size_t i = at; i < Words(r) && dx.size() < static_cast<std::size_t>(length);
         i += step) {
      dx.push_back(P(r, i));
    }
    DrawText(QPointF(P(r, 1), P(r, 0)), text, dx, options, rect);
  }

  // A text record's work: each of its bytes a character cell of the font, no more than the
  // whole image.
  bool SpendText(const MetafileRecord& r) {
    const double cell = std::max(std::abs(s_.font.height) * ScaleY(), 12.0);
    const double image = static_cast<double>(Area(ImageRect()));
    // At a cell of 20 pixels, 40 bytes come to 16,000 units, but on an image of 100 by 100 no more
    // than 10,000 are charged.
    return Spend(static_cast<std::uint64_t>(std::min(image, cell * cell * r.params.size())));
  }

  // --- The device context --------------------------------------------------------------------

  void SaveDc() {
    // The limit keeps a long run of save records from piling up copies of the state.
    if (saved_.size() < kMaxSavedStates) saved_.push_back(s_);
  }

  void RestoreDc(int which) {
    const int count = static_cast<int>(saved_.size());
    // Negative numbers count back from the newest state, positive ones from the oldest, starting
    // at 1. With three saved, -1 is index 2 and 1 is index 0; a number of 0 is ignored.
    const int index = which < 0 ? count + which : which - 1;
    if (index < 0 || index >= count) return;
    s_ = saved_[index];
    // The restored state and those saved after it are dropped.
    saved_.resize(static_cast<std::size_t>(index));
    // The mapping and the painter's clip are derived from s_, so both are brought in line with the
    // restored state.
    UpdateMapping();
    ApplyClip();
  }

  void Do(const MetafileRecord& r) {
    switch (r.function) {
      case META_SETWINDOWORG:
        // Parameters are stored last first, so y precedes x; the same holds for the other points
        // and sizes below.
        s_.window_org = QPointF(P(r, 1), P(r, 0));
        UpdateMapping();
        break;
      case META_SETWINDOWEXT:
        s_.window_ext = QSizeF(P(r, 1), P(r, 0));
        UpdateMapping();
        break;
      case META_OFFSETWINDOWORG:
        s_.window_org += QPointF(P(r, 1), P(r, 0));
        UpdateMapping();
        break;
      case META_SCALEWINDOWEXT:
        // A zero divisor leaves the window as it is. Otherwise a width of 200 with 3 in word 3 and
        // 2 in word 2 becomes 300.
        if (P(r, 2) != 0 && P(r, 0) != 0) {
          s_.window_ext = QSizeF(s_.window_ext.width() * P(r, 3) / P(r, 2),
                                 s_.window_ext.height() * P(r, 1) / P(r, 0));
          UpdateMapping();
        }
        break;
      case META_SETMAPMODE:
        s_.map_mode = P(r, 0);
        UpdateMapping();
        break;
      case META_SETBKCOLOR:
        s_.bk_color = Colour(r, 0);
        break;
      case META_SETTEXTCOLOR:
        s_.text_color = Colour(r, 0);
        break;
      case META_SETBKMODE:
        s_.bk_mode = P(r, 0) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
      case META_SETPOLYFILLMODE:
        s_.fill_mode = P(r, 0);
        break;
      case META_SETROP2:
        s_.rop2 = P(r, 0);
        break;
      case META_SETTEXTALIGN:
        s_.text_align = static_cast<std::uint16_t>(P(r, 0));
        break;
      case META_SETTEXTCHAREXTRA:
        s_.char_extra = P(r, 0);
        break;
      case META_SAVEDC:
        SaveDc();
        break;
      case META_RESTOREDC:
        RestoreDc(P(r, 0));
        break;
      case META_CREATEPENINDIRECT:
        CreatePen(r);
        break;
      case META_CREATEBRUSHINDIRECT:
        CreateBrush(r);
        break;
      case META_DIBCREATEPATTERNBRUSH:
        CreatePatternBrush(r);
        break;
      case META_CREATEPATTERNBRUSH:
        // The null brush takes the object's place in the table, so that later numbers still fit.
        AddObject(BrushObject{BS_NULL, Qt::black, 0, {}});
        break;
      case META_CREATEFONTINDIRECT:
        CreateFont(r);
        break;
      case META_CREATEPALETTE:
        CreatePalette(r);
        break;
      case META_CREATEREGION:
        CreateRegion(r);
        break;
      case META_SELECTOBJECT:
        // Object numbers are unsigned; the cast keeps those above 32767 from turning negative.
        SelectObject(static_cast<std::uint16_t>(P(r, 0)));
        break;
      case META_SELECTPALETTE:
        s_.palette = static_cast<std::uint16_t>(P(r, 0));
        break;
      case META_DELETEOBJECT:
        DeleteObject(static_cast<std::uint16_t>(P(r, 0)));
        break;
      case META_SELECTCLIPREGION:
        SelectClipRegion(static_cast<std::uint16_t>(P(r, 0)));
        break;
      case META_INTERSECTCLIPRECT:
        IntersectClipRect(r);
        break;
      case META_EXCLUDECLIPRECT:
        ExcludeClipRect(r);
        break;
      case META_OFFSETCLIPRGN:
        OffsetClipRegion(r);
        break;
      case META_MOVETO:
        s_.position = QPointF(P(r, 1), P(r, 0));
        break;
      case META_LINETO:
        LineTo(r);
        break;
      case META_RECTANGLE:
      case META_ELLIPSE:
        RectShape(r, r.function);
        break;
      case META_ROUNDRECT:
        RoundRect(r);
        break;
      case META_ARC:
      case META_PIE:
      case META_CHORD:
        ArcShape(r, r.function);
        break;
      case META_POLYGON:
        Polygon(r, true);
        break;
      case META_POLYLINE:
        Polygon(r, false);
        break;
      case META_POLYPOLYGON:
        PolyPolygon(r);
        break;
      case META_SETPIXEL:
        SetPixel(r);
        break;
      case META_FILLREGION:
        FillRegion(static_cast<std::uint16_t>(P(r, 0)), static_cast<std::uint16_t>(P(r, 1)));
        break;
      case META_PAINTREGION:
        FillRegion(static_cast<std::uint16_t>(P(r, 0)), std::nullopt);
        break;
      case META_TEXTOUT:
        // Charged before the text is laid out, so that an over-long run stops the playing first.
        if (SpendText(r)) TextOut(r);
        break;
      case META_EXTTEXTOUT:
        if (SpendText(r)) ExtTextOut(r);
        break;
      case META_STRETCHDIB:
        StretchDib(r);
        break;
      case META_DIBSTRETCHBLT:
        DibStretchBlt(r);
        break;
      case META_DIBBITBLT:
        DibBitBlt(r);
        break;
      case META_SETDIBTODEV:
        SetDibToDevice(r);
        break;
      case META_PATBLT:
        PatBlt(r);
        break;
      default:
        // Viewport records (the image is the viewport), palettes' animation, escapes, flood
        // fills, the old device-dependent bitmaps and layout flags are not played.
        break;
    }
  }

  const Metafile& metafile_;
  QImage& image_;
  QPainter painter_;
  QTransform mapping_;
  DcState s_;
  std::vector<DcState> saved_;
  // An empty variant marks a free place; positions are the numbers records use.
  std::vector<GdiObject> objects_;
  std::uint64_t memory_left_;
  std::uint64_t work_ = 0;
  bool stopped_ = false;
};

}  // namespace

// The image must be 32-bit premultiplied ARGB, because raster operations read and write its rows
// in that form. On false it keeps what was drawn before the stop.
bool PlayMetafile(const pictures::Metafile& metafile, QImage& image) {
  return Player(metafile, image).Play();
}

}  // namespace tz::qt
