// Draws the Tazel application icon and title card and writes them out:
//   tazel.ico          one 32x32 image, 4 bits per pixel, with AND mask
//   titlecard.bmp      250x150, 4 bits per pixel, uncompressed, bottom-up
//   tazel-32.png       the icon's own pixels, with alpha
//   icons/tazel-NN.png anti-aliased renderings of the same drawing, at the other sizes of the
//                      hicolor theme that desktops ask for (16 to 256)
//
// Everything is drawn from one vector description laid out on a 32x32 grid.
// The 16-colour images are rendered without anti-aliasing, so each pixel
// takes one of the VGA colours the drawing uses, and the ICO and BMP bytes
// are written here by hand so that their headers are exactly what we want.
// Each written file is read back through Qt and compared with what was meant.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The standard 16-colour VGA palette, in its usual index order.
enum Vga : std::uint8_t {
  Black,
  Maroon,
  Green,
  Olive,
  Navy,
  Purple,
  Teal,
  Silver,
  Gray,
  Red,
  Lime,
  Yellow,
  Blue,
  Fuchsia,
  Aqua,
  White
};

constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QColor vga(Vga index) {
  return QColor(kPalette[index]);
}

constexpr int kIconSize = 32;
constexpr int kCardWidth = 250;
constexpr int kCardHeight = 150;
constexpr qint64 kIcoFileSize = 766;
constexpr qint64 kBmpFileSize = 19318;

// ---------------------------------------------------------------------------
// The drawing, on a 32x32 grid. Integer coordinates are pixel edges at 32 px.

void drawFrame(QPainter& p) {
  // Mitred moulding: the top and left pieces catch the light, the bottom
  // and right pieces are in shade.
  const QPolygonF top{QPointF(1, 1), QPointF(31, 1), QPointF(27, 5), QPointF(5, 5)};
  const QPolygonF left{QPointF(1, 1), QPointF(5, 5), QPointF(5, 27), QPointF(1, 31)};
  const QPolygonF bottom{QPointF(1, 31), QPointF(5, 27), QPointF(27, 27), QPointF(31, 31)};
  const QPolygonF right{QPointF(31, 1), QPointF(31, 31), QPointF(27, 27), QPointF(27, 5)};

  p.setPen(Qt::NoPen);
  p.setBrush(vga(Blue));
  p.drawPolygon(top);
  p.drawPolygon(left);
  p.setBrush(vga(Navy));
  p.drawPolygon(bottom);
  p.drawPolygon(right);

  // A glint along the outer edge of the lit pieces.
  p.setBrush(vga(Aqua));
  p.drawPolygon(QPolygonF{QPointF(2, 2), QPointF(30, 2), QPointF(29, 3), QPointF(3, 3)});
  p.drawPolygon(QPolygonF{QPointF(2, 2), QPointF(3, 3), QPointF(3, 29), QPointF(2, 30)});

  // A black edge round the outside so the frame holds on any background.
  QPainterPath edge;
  edge.setFillRule(Qt::OddEvenFill);
  edge.addRect(QRectF(1, 1, 30, 30));
  edge.addRect(QRectF(2, 2, 28, 28));
  p.fillPath(edge, vga(Black));
}

void drawPicture(QPainter& p) {
  // The canvas, with the frame's shadow falling on its top and left.
  p.fillRect(QRectF(5, 5, 22, 22), vga(White));
  p.fillRect(QRectF(5, 5, 22, 1), vga(Silver));
  p.fillRect(QRectF(5, 5, 1, 22), vga(Silver));

  p.setPen(Qt::NoPen);

  // Leaves: two broad blades rising from the foot of the stem, each with
  // a bright edge where the light catches it.
  QPainterPath leftLeaf;
  leftLeaf.moveTo(16, 27);
  leftLeaf.cubicTo(11, 26, 7, 22, 7, 15);
  leftLeaf.cubicTo(11, 18, 14.5, 21.5, 16, 27);
  QPainterPath leftLight;
  leftLight.moveTo(7, 15);
  leftLight.cubicTo(11, 18, 14.5, 21.5, 16, 27);
  leftLight.cubicTo(13.5, 22.5, 10.5, 19.5, 7, 15);
  QPainterPath rightLeaf;
  rightLeaf.moveTo(16, 27);
  rightLeaf.cubicTo(20.5, 26, 24.5, 23, 24.5, 17.5);
  rightLeaf.cubicTo(21, 19.5, 17.5, 22, 16, 27);
  QPainterPath rightLight;
  rightLight.moveTo(24.5, 17.5);
  rightLight.cubicTo(21, 19.5, 17.5, 22, 16, 27);
  rightLight.cubicTo(18, 23.5, 21, 21, 24.5, 17.5);

  p.setBrush(vga(Green));
  p.drawPath(leftLeaf);
  p.drawPath(rightLeaf);
  p.setBrush(vga(Lime));
  p.drawPath(leftLight);
  p.drawPath(rightLight);

  // Stem.
  p.fillRect(QRectF(15, 16, 2, 11), vga(Green));

  // Flower: a cup of three petals; the two at the back are in shade.
  QPainterPath cup;
  cup.moveTo(16, 18.5);
  cup.cubicTo(12, 18.5, 10, 16, 10, 12.5);
  cup.cubicTo(10, 10, 10.5, 8.5, 11, 6.5);
  cup.lineTo(14, 9.5);
  cup.lineTo(16, 6);
  cup.lineTo(18, 9.5);
  cup.lineTo(21, 6.5);
  cup.cubicTo(21.5, 8.5, 22, 10, 22, 12.5);
  cup.cubicTo(22, 16, 20, 18.5, 16, 18.5);
  cup.closeSubpath();
  p.setBrush(vga(Maroon));
  p.drawPath(cup);

  QPainterPath front;
  front.moveTo(16, 18.5);
  front.cubicTo(13.5, 18.5, 12, 16, 12, 13);
  front.cubicTo(12, 10.5, 13.5, 8, 16, 6);
  front.cubicTo(18.5, 8, 20, 10.5, 20, 13);
  front.cubicTo(20, 16, 18.5, 18.5, 16, 18.5);
  front.closeSubpath();
  p.setBrush(vga(Red));
  p.drawPath(front);
}

// Paints the whole icon into a square of `size` pixels.
void drawIcon(QPainter& p, int size, bool antialias) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, antialias);
  p.scale(size / double(kIconSize), size / double(kIconSize));
  drawFrame(p);
  drawPicture(p);
  p.restore();
}

QImage renderIcon(int size, bool antialias) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  drawIcon(p, size, antialias);
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------
// Quantising to the palette.

// One pixel of a 16-colour image: a palette index, and whether it is shown.
struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> index;  // row-major, top row first
  std::vector<bool> opaque;
};

int nearestPaletteIndex(QRgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = qRed(c) - qRed(kPalette[i]);
    const long dg = qGreen(c) - qGreen(kPalette[i]);
    const long db = qBlue(c) - qBlue(kPalette[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Indexed quantise(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  Indexed out;
  out.width = image.width();
  out.height = image.height();
  out.index.resize(std::size_t(out.width) * out.height);
  out.opaque.resize(out.index.size());
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.width; ++x) {
      const std::size_t i = std::size_t(y) * out.width + x;
      out.opaque[i] = qAlpha(row[x]) >= 128;
      // Transparent pixels carry black in the colour plane, as icons expect.
      out.index[i] =
          out.opaque[i] ? std::uint8_t(nearestPaletteIndex(row[x])) : std::uint8_t(Black);
    }
  }
  return out;
}

QImage toImage(const Indexed& indexed) {
  QImage image(indexed.width, indexed.height, QImage::Format_ARGB32);
  for (int y = 0; y < indexed.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < indexed.width; ++x) {
      const std::size_t i = std::size_t(y) * indexed.width + x;
      row[x] = indexed.opaque[i] ? kPalette[indexed.index[i]] : qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

// ---------------------------------------------------------------------------
// Writing the bytes.

class Bytes {
 public:
  void u8(unsigned v) { data_.push_back(char(v & 0xff)); }
  void u16(unsigned v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  }
  void s32(std::int32_t v) { u32(std::uint32_t(v)); }
  const QByteArray& data() const { return data_; }

 private:
  QByteArray data_;
};

int paddedRowBytes(int width, int bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

void writeInfoHeader(Bytes& b, int width, int height, std::uint32_t imageBytes,
                     std::int32_t pixelsPerMetre, std::uint32_t coloursUsed) {
  b.u32(40);              // biSize
  b.s32(width);           // biWidth
  b.s32(height);          // biHeight (positive: bottom-up)
  b.u16(1);               // biPlanes
  b.u16(4);               // biBitCount
  b.u32(0);               // biCompression = BI_RGB
  b.u32(imageBytes);      // biSizeImage
  b.s32(pixelsPerMetre);  // biXPelsPerMeter
  b.s32(pixelsPerMetre);  // biYPelsPerMeter
  b.u32(coloursUsed);     // biClrUsed
  b.u32(0);               // biClrImportant: all
}

void writePalette(Bytes& b) {
  for (QRgb c : kPalette) {
    b.u8(qBlue(c));
    b.u8(qGreen(c));
    b.u8(qRed(c));
    b.u8(0);
  }
}

// 4-bit pixel rows, bottom row first, the left pixel in the high nibble.
void writeNibbleRows(Bytes& b, const Indexed& img) {
  const int rowBytes = paddedRowBytes(img.width, 4);
  for (int y = img.height - 1; y >= 0; --y) {
    for (int byte = 0; byte < rowBytes; ++byte) {
      unsigned v = 0;
      for (int half = 0; half < 2; ++half) {
        const int x = byte * 2 + half;
        const unsigned nibble = x < img.width ? img.index[std::size_t(y) * img.width + x] : 0;
        v |= nibble << (half == 0 ? 4 : 0);
      }
      b.u8(v);
    }
  }
}

// 1-bit AND mask rows, bottom row first: a set bit leaves the screen showing.
void writeMaskRows(Bytes& b, const Indexed& img) {
  const int rowBytes = paddedRowBytes(img.width, 1);
  for (int y = img.height - 1; y >= 0; --y) {
    for (int byte = 0; byte < rowBytes; ++byte) {
      unsigned v = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        const bool transparent = x >= img.width || !img.opaque[std::size_t(y) * img.width + x];
        if (transparent) v |= 0x80u >> bit;
      }
      b.u8(v);
    }
  }
}

QByteArray icoBytes(const Indexed& img) {
  const auto xorBytes = std::uint32_t(paddedRowBytes(img.width, 4) * img.height);
  const auto andBytes = std::uint32_t(paddedRowBytes(img.width, 1) * img.height);
  const std::uint32_t imageBytes = 40 + 16 * 4 + xorBytes + andBytes;

  Bytes b;
  // ICONDIR
  b.u16(0);  // reserved
  b.u16(1);  // type: icon
  b.u16(1);  // one image
  // ICONDIRENTRY
  b.u8(img.width);
  b.u8(img.height);
  b.u8(16);  // colours in the palette
  b.u8(0);   // reserved
  b.u16(1);  // planes
  b.u16(4);  // bits per pixel
  b.u32(imageBytes);
  b.u32(6 + 16);  // offset of the image
  // The image: its height counts the colour plane and the mask together.
  writeInfoHeader(b, img.width, img.height * 2, xorBytes + andBytes, 0, 0);
  writePalette(b);
  writeNibbleRows(b, img);
  writeMaskRows(b, img);
  return b.data();
}

QByteArray bmpBytes(const Indexed& img) {
  const auto pixelBytes = std::uint32_t(paddedRowBytes(img.width, 4) * img.height);
  const std::uint32_t offset = 14 + 40 + 16 * 4;

  Bytes b;
  // BITMAPFILEHEADER
  b.u8('B');
  b.u8('M');
  b.u32(offset + pixelBytes);  // bfSize
  b.u16(0);
  b.u16(0);
  b.u32(offset);                                                    // bfOffBits
  writeInfoHeader(b, img.width, img.height, pixelBytes, 3780, 16);  // 3780 px/m = 96 dpi
  writePalette(b);
  writeNibbleRows(b, img);
  return b.data();
}

// ---------------------------------------------------------------------------
// The title card.

QFont cardFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  // Hard-edged glyphs: every pixel must land on a palette colour.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setHintingPreference(QFont::PreferFullHinting);
  const QFontInfo info(font);
  if (info.family() != family)
    std::fprintf(stderr, "warning: font \"%s\" not found, using \"%s\" (install fonts-dejavu)\n",
                 qPrintable(family), qPrintable(info.family()));
  return font;
}

QImage renderCard(const QImage& icon) {
  QImage card(kCardWidth, kCardHeight, QImage::Format_ARGB32_Premultiplied);
  card.fill(kPalette[White]);
  QPainter p(&card);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);

  p.drawImage(14, 14, icon);

  // Product name, with a dark shadow to lift it off the white.
  const QFont title = cardFont(QStringLiteral("DejaVu Serif"), 34, true, true);
  p.setFont(title);
  const QString name = QStringLiteral("The Tazel");
  const int titleX = 56;
  const int titleBaseline = 42;
  const int titleRight = titleX + 1 + QFontMetrics(title).boundingRect(name).right();
  if (titleRight >= kCardWidth - 8)
    std::fprintf(stderr, "warning: the title runs to x=%d, past the card's margin\n", titleRight);
  p.setPen(vga(Maroon));
  p.drawText(titleX + 1, titleBaseline + 1, name);
  p.setPen(vga(Red));
  p.drawText(titleX, titleBaseline, name);

  // A rule in the frame's colours.
  p.fillRect(14, 58, kCardWidth - 28, 1, vga(Blue));
  p.fillRect(14, 59, kCardWidth - 28, 1, vga(Navy));

  p.setPen(vga(Black));
  p.setFont(cardFont(QStringLiteral("DejaVu Sans"), 13, true, false));
  p.drawText(14, 82, QStringLiteral("Version 1.0"));

  p.setFont(cardFont(QStringLiteral("DejaVu Sans"), 11, false, false));
  p.drawText(14, 110, QStringLiteral("A desktop picture frame"));
  p.drawText(14, 126, QStringLiteral("(c) 2026 The Tazel developers"));
  p.end();
  return card;
}

// ---------------------------------------------------------------------------

bool writeFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
    std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Reads a written file back through Qt's own decoder and checks that it
// holds exactly the pixels that were meant, at the expected file size.
bool verify(const QString& path, const char* format, qint64 expectedSize, const QImage& expected) {
  const qint64 size = QFileInfo(path).size();
  if (size != expectedSize) {
    std::fprintf(stderr, "error: %s is %lld bytes, expected %lld\n", qPrintable(path),
                 static_cast<long long>(size), static_cast<long long>(expectedSize));
    return false;
  }
  const QImage decoded = QImage(path, format).convertToFormat(QImage::Format_ARGB32);
  if (decoded.size() != expected.size()) {
    std::fprintf(stderr, "error: %s decodes to %dx%d\n", qPrintable(path), decoded.width(),
                 decoded.height());
    return false;
  }
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb want = expected.pixel(x, y);
      const QRgb got = decoded.pixel(x, y);
      const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
      if (!same) {
        std::fprintf(stderr, "error: %s pixel (%d,%d) is #%08x, expected #%08x\n", qPrintable(path),
                     x, y, got, want);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is shown on screen; the offscreen platform is enough for fonts.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR   (normally the assets/ folder)\n", argv[0]);
    return 2;
  }
  const QDir out(args.at(1));
  if (!out.mkpath(QStringLiteral("icons"))) {
    std::fprintf(stderr, "error: cannot create %s/icons\n", qPrintable(out.path()));
    return 1;
  }

  const Indexed icon = quantise(renderIcon(kIconSize, false));
  const QImage iconImage = toImage(icon);
  const Indexed card = quantise(renderCard(iconImage));
  const QImage cardImage = toImage(card);

  bool ok = true;
  const QString icoPath = out.filePath(QStringLiteral("tazel.ico"));
  const QString bmpPath = out.filePath(QStringLiteral("titlecard.bmp"));
  ok = writeFile(icoPath, icoBytes(icon)) && verify(icoPath, "ICO", kIcoFileSize, iconImage) && ok;
  ok = writeFile(bmpPath, bmpBytes(card)) && verify(bmpPath, "BMP", kBmpFileSize, cardImage) && ok;

  const QString png32 = out.filePath(QStringLiteral("tazel-32.png"));
  if (!iconImage.save(png32, "PNG")) {
    std::fprintf(stderr, "error: cannot write %s\n", qPrintable(png32));
    ok = false;
  }
  for (int size : {16, 22, 24, 48, 64, 128, 256}) {
    const QString path = out.filePath(QStringLiteral("icons/tazel-%1.png").arg(size));
    if (!renderIcon(size, true).save(path, "PNG")) {
      std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
