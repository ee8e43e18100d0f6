// Text records: the font the device context selects, found among the desktop's faces, and the
// string laid out as one run.
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/metafile/gdi.h"
#include "platform/pictures/charset_text.h"
#include "platform/qt/metafile/qt_metafile_painter.h"
#include "platform/qt/metafile/qt_text_run.h"
#include "platform/qt/qt_text.h"

namespace tz::qt {

using namespace metafile;
using pictures::MetafileRecord;

namespace {

QStringList FontFamilies(const QString& face, std::uint8_t charset, std::uint8_t pitch) {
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
  if (charset == pictures::SHIFTJIS_CHARSET) {
    families << QStringLiteral("IPAPGothic") << QStringLiteral("IPAGothic")
             << QStringLiteral("Noto Sans CJK JP");
  }
  switch (pitch & FF_FAMILY_MASK) {
    case FF_ROMAN:
      families << QStringLiteral("serif");
      break;
    case FF_MODERN:
      families << QStringLiteral("monospace");
      break;
    default:
      families << QStringLiteral("sans-serif");
      break;
  }
  return families;
}

// The characters of the record's string in the font's character set, each with the width of
// its cell in image pixels where the record gives its bytes' widths.
std::vector<RunCharacter> RunCharacters(const TextRecord& text, std::uint8_t charset,
                                        double scale) {
  std::vector<RunCharacter> characters;
  std::size_t byte = 0;
  for (const pictures::CharsetCharacter& c : pictures::SplitCharsetText(text.bytes, charset)) {
    std::optional<double> advance;
    if (byte + c.bytes <= text.dx.size()) {
      advance = 0;
      for (std::size_t i = byte; i < byte + c.bytes; ++i) *advance += text.dx[i] * scale;
    }
    byte += c.bytes;
    characters.push_back({ToQString(c.text), advance});
  }
  return characters;
}

}  // namespace

QFont MetafilePainter::MakeFont() const {
  const FontObject& f = State().font;
  QFont font;
  font.setFamilies(FontFamilies(ToQString(f.face), f.charset, f.pitch_and_family));
  font.setWeight(static_cast<QFont::Weight>(std::clamp((f.weight + 50) / 100 * 100, 100, 900)));
  if (f.weight == 0) font.setWeight(QFont::Normal);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strike_out);
  font.setKerning(false);
  double size = f.height == 0 ? 12.0 : std::abs(f.height) * dc_.ScaleY();
  if (f.height > 0) {
    // A positive height is the character cell's: the em is that less the internal leading.
    QFont probe = font;
    probe.setPixelSize(100);
    const QFontMetricsF m(probe);
    size *= 100.0 / (m.ascent() + m.descent());
  }
  // Letters far larger than the picture cannot show; so large a font would be slow to draw.
  const double largest = 4.0 * std::max(image_.width(), image_.height());
  font.setPixelSize(std::max(1, qRound(std::min(size, largest))));
  if (f.width != 0) {
    const double natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) {
      font.setStretch(
          std::clamp(qRound(100 * std::abs(f.width) * dc_.ScaleX() / natural), 1, 4000));
    }
  }
  return font;
}

// The record's string as one run of the text engine, in its bidirectional order and joined
// as its script joins; each character's cell as wide as the record's spacing says, where it
// gives one.
void MetafilePainter::DrawText(const TextRecord& text) {
  const DcState& s = State();
  const QFont font = MakeFont();
  const QFontMetricsF metrics(font);
  const bool right_to_left = (text.options & ETO_RTLREADING) || (s.text_align & TA_RTLREADING);
  const TextRun run(RunCharacters(text, s.font.charset, dc_.ScaleX()), font, right_to_left,
                    s.char_extra * dc_.ScaleX());
  const double total = run.Width();
  const bool update = (s.text_align & TA_UPDATECP) != 0;
  const Point reference = update ? s.position : Point{text.x, text.y};
  const std::uint16_t horizontal = s.text_align & TA_HORIZONTAL;
  const std::uint16_t vertical = s.text_align & TA_VERTICAL;
  const double x0 = horizontal == TA_CENTER ? -total / 2 : horizontal == TA_RIGHT ? -total : 0;
  const double baseline = vertical == TA_BASELINE ? 0
                          : vertical == TA_BOTTOM ? -metrics.descent()
                                                  : metrics.ascent();
  painter_.save();
  if (text.rect) {
    const QRectF rect = DeviceRect(*text.rect).normalized();
    if (text.options & ETO_OPAQUE) painter_.fillRect(rect, QColor::fromRgb(s.bk_colour));
    if (text.options & ETO_CLIPPED) painter_.setClipRect(rect, Qt::IntersectClip);
  }
  painter_.translate(Device(reference.x, reference.y));
  if (s.font.escapement != 0) painter_.rotate(-s.font.escapement / 10.0);
  if (s.bk_mode == OPAQUE) {
    painter_.fillRect(QRectF(x0, baseline - metrics.ascent(), total, metrics.height()),
                      QColor::fromRgb(s.bk_colour));
  }
  painter_.setPen(QColor::fromRgb(s.text_colour));
  run.Draw(painter_, x0, baseline);
  painter_.restore();
  if (update && horizontal != TA_CENTER) {
    dc_.MoveTo(
        {reference.x + (horizontal == TA_RIGHT ? -total : total) / dc_.ScaleX(), reference.y});
  }
}

void MetafilePainter::TextOut(const MetafileRecord& r) {
  if (const auto text = ReadText(r)) DrawText(*text);
}

void MetafilePainter::ExtTextOut(const MetafileRecord& r) {
  const auto text = ReadText(r);
  // Glyph numbers name glyphs of a font we do not have.
  if (text && !(text->options & ETO_GLYPH_INDEX)) DrawText(*text);
}

}  // namespace tz::qt
