// The picture decoders shared by the backends, on files the tests write: every bitmap depth and
// layout, RLE data, JPEGs decoded at the size they will be shown at, metafile sizes, and what is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "picture_files.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/charset_text.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"

namespace tz::testing {
namespace {

using pictures::DecodedPicture;
using pictures::DecodePicture;

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The 8 colours whose channels are 0 or 255 survive every depth exactly.
const std::initializer_list<std::uint32_t> kPrimaries = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                         0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};

void ExpectPixels(const pictures::Raster& raster, const PixelGrid& expected,
                  const std::string& what) {
  ASSERT_EQ(raster.width, expected.width) << what;
  ASSERT_EQ(raster.height, expected.height) << what;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      ASSERT_EQ(raster.At(x, y), kOpaque | expected.At(x, y)) << what << " at " << x << "," << y;
    }
  }
}

TEST(BmpDecoderTest, EveryDepthAndLayout) {
  const struct {
    const char* name;
    PixelGrid pixels;
    BmpLayout layout;
  } cases[] = {
      // Odd widths leave padding at the end of every row.
      {"1 bit", Pattern(13, 3, {0x102030, 0xF0E0D0}), {.bits = 1}},
      {"4 bits", Pattern(7, 3, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF}), {.bits = 4}},
      {"8 bits",
       Pattern(5, 4, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112}),
       {.bits = 8}},
      {"8 bits top-down",
       Pattern(5, 4, {0x010203, 0x040506, 0x070809}),
       {.bits = 8, .top_down = true}},
      {"8 bits OS/2 core header", Pattern(5, 3, {0x123456, 0x654321}), {.bits = 8, .header = 12}},
      {"16 bits 5-5-5", Pattern(5, 3, kPrimaries), {.bits = 16}},
      {"16 bits 5-6-5 fields",
       Pattern(5, 3, kPrimaries),
       {.bits = 16, .masks = {0xF800, 0x07E0, 0x001F}}},
      {"24 bits", Pattern(5, 3, {0x123456, 0xABCDEF, 0x7F8081}), {.bits = 24}},
      {"24 bits top-down, V5 header",
       Pattern(5, 3, {0x123456, 0xABCDEF}),
       {.bits = 24, .top_down = true, .header = 124}},
      {"32 bits", Pattern(3, 2, {0x123456, 0xABCDEF, 0x7F8081}), {.bits = 32}},
      {"32 bits fields in a V4 header",
       Pattern(3, 2, {0x123456, 0xABCDEF}),
       {.bits = 32, .header = 108, .masks = {0x0000FF00, 0x00FF0000, 0xFF000000}}},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(BmpFile(c.pixels, c.layout), 0, 0);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->kind, DecodedPicture::Kind::Bitmap) << c.name;
    EXPECT_EQ(picture->natural_width, c.pixels.width) << c.name;
    EXPECT_EQ(picture->natural_height, c.pixels.height) << c.name;
    ExpectPixels(picture->raster, c.pixels, c.name);
  }
}

TEST(BmpDecoderTest, RunLengthEncoded) {
  const std::vector<std::uint32_t> palette = {0x000080, 0xFF0000, 0x00FF00, 0x0000FF};
  const std::uint32_t N = 0x000080, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  // Rows are stored from the bottom. Bottom row: a run of 3 red, then an absolute run of 3
  // (green, blue, red; padded to a word), then a run past the width that is cut off.
  // Second row: a delta of 2 right and 1 up skips the rest of it and the start of the top row,
  // which then gets 2 blue; the end of the bitmap leaves the rest skipped.
  const std::string rle8(
      "\x03\x01"
      "\x00\x03\x02\x03\x01\x00"
      "\x05\x02"
      "\x00\x00"
      "\x01\x03"
      "\x00\x02\x02\x01"
      "\x02\x03"
      "\x00\x01",
      22);
  const PixelGrid expected8{7, 3, {N, N, N, B, B, N, N,  //
                                   B, N, N, N, N, N, N,  //
                                   R, R, R, G, B, R, G}};
  // RLE4 alternates the two colours of a run's byte; absolute runs hold two a byte.
  const std::string rle4(
      "\x05\x12"
      "\x00\x03\x31\x20"
      "\x00\x00"
      "\x04\x33"
      "\x00\x01",
      12);
  const PixelGrid expected4{8,
                            2,
                            {B, B, B, B, N, N, N, N,  //
                             R, G, R, G, R, B, R, G}};
  const struct {
    const char* name;
    std::string file;
    PixelGrid expected;
  } cases[] = {
      {"RLE8", RleBmpFile(8, 7, 3, palette, rle8), expected8},
      {"RLE4", RleBmpFile(4, 8, 2, palette, rle4), expected4},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.file, 0, 0);
    ASSERT_TRUE(picture) << c.name;
    ExpectPixels(picture->raster, c.expected, c.name);
  }
}

std::uint32_t Distance(std::uint32_t a, std::uint32_t b) {
  std::uint32_t worst = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, static_cast<std::uint32_t>(std::abs(d)));
  }
  return worst;
}

// Four quadrants of their own colour, 16 × 16 pixels each.
PixelGrid Quadrants() {
  PixelGrid p{32, 32, {}};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      p.rgb.push_back(y < 16 ? (x < 16 ? 0xE02010 : 0x10E020) : (x < 16 ? 0x2010E0 : 0xF0F0F0));
    }
  }
  return p;
}

TEST(JpegDecoderTest, BaselineProgressiveAndGrey) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const PixelGrid pixels = Quadrants();
  const struct {
    const char* name;
    JpegOptions options;
  } cases[] = {
      {"baseline", {}},
      {"progressive", {.progressive = true}},
      {"grey", {.grey = true}},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(JpegFile(pixels, c.options), 1024, 768);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->natural_width, 32) << c.name;
    EXPECT_EQ(picture->natural_height, 32) << c.name;
    ASSERT_EQ(picture->raster.width, 32) << c.name;
    for (auto [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}}) {
      std::uint32_t expected = pixels.At(x, y);
      if (c.options.grey) expected = ((expected >> 16) & 0xFF) * 0x010101;
      EXPECT_LE(Distance(picture->raster.At(x, y), expected), 6u)
          << c.name << " at " << x << "," << y << ": " << std::hex << picture->raster.At(x, y);
    }
  }
}

TEST(JpegDecoderTest, ScaleIsTheSmallestWholeHalfQuarterOrEighthAtOrAboveTheFittedSize) {
  const struct {
    int width, height, eighths;
  } cases[] = {
      {1024, 768, 8},   // fits
      {2048, 1536, 4},  // exactly half
      {2000, 1000, 8},  // g 0.512: a half would give 1000 × 500, less than 1024 × 512
      {1000, 2000, 4},  // g 0.384: 4/8 gives 500 × 1000 for 384 × 768
      {3000, 2000, 4},  // g 0.341: 3/8 would do, but a half is decoded faster
      {6000, 4000, 2},  // g 0.171: a quarter gives 1500 × 1000 for 1024 × 683
      {1100, 700, 8},   // g 0.93
      {60000, 40000, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pictures::JpegScaleEighths(c.width, c.height, 1024, 768), c.eighths)
        << c.width << " x " << c.height;
  }
  EXPECT_EQ(pictures::JpegScaleEighths(60000, 40000, 0, 0), 8) << "no bound";
}

// Where the last segment of `marker` (0xDA: a scan's header) begins.
std::size_t LastMarker(const std::string& jpeg, char marker) {
  const std::size_t at = jpeg.rfind(std::string{'\xFF', marker});
  EXPECT_NE(at, std::string::npos);
  return at;
}

// Where the segment that begins at `at` ends: for a scan, where its compressed data begins.
std::size_t AfterSegment(const std::string& jpeg, std::size_t at) {
  return at + 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8) +
         static_cast<unsigned char>(jpeg[at + 3]);
}

// Where a restart marker stands in the middle of the compressed data.
std::size_t MiddleRestart(const std::string& jpeg) {
  for (std::size_t at = jpeg.size() / 2; at + 1 < jpeg.size(); ++at) {
    const auto next = static_cast<unsigned char>(jpeg[at + 1]);
    if (jpeg[at] == '\xFF' && next >= 0xD0 && next <= 0xD7) return at;
  }
  ADD_FAILURE() << "no restart marker";
  return jpeg.size();
}

// Peak signal-to-noise ratio of `a` against `b` (same size), in dB over the three channels.
double Psnr(const pictures::Raster& a, const pictures::Raster& b) {
  double squares = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (const int shift : {0, 8, 16}) {
      const double d = static_cast<double>((a.pixels[i] >> shift) & 0xFF) -
                       static_cast<double>((b.pixels[i] >> shift) & 0xFF);
      squares += d * d;
    }
  }
  if (squares == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 * 3.0 * static_cast<double>(a.pixels.size()) / squares);
}

bool RowsEqual(const pictures::Raster& a, const pictures::Raster& b, int first, int count) {
  const auto begin = static_cast<std::ptrdiff_t>(first) * a.width;
  const auto end = begin + static_cast<std::ptrdiff_t>(count) * a.width;
  return std::equal(a.pixels.begin() + begin, a.pixels.begin() + end, b.pixels.begin() + begin);
}

// A file cut inside its image data shows the rows its data holds, the blocks it lacks grey; a
// progressive one missing part of its last scans is the whole picture, less sharp. A file
// whose image data is all there is shown as the whole file is, whatever is missing after it.
// Only a file cut before its first whole row of blocks is refused.
TEST(JpegDecoderTest, ACutFileShowsTheRowsItsDataHoldsAndOneWithoutARowIsRefused) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const PixelGrid pixels = Pattern(64, 48, {0xE02010, 0x10E020, 0x2010E0, 0xF0F0F0});
  const std::string baseline = JpegFile(pixels, {});
  const std::string progressive = JpegFile(pixels, {.progressive = true});
  const std::string restarts = JpegFile(pixels, {.restart_rows = 1});
  const std::string arithmetic = JpegFile(pixels, {.arithmetic = true});
  const std::string progressive_restarts =
      JpegFile(pixels, {.progressive = true, .restart_rows = 1});
  auto cut = [](const std::string& file, std::size_t size) { return file.substr(0, size); };
  // A byte into the first scan's data: less than its first row of blocks.
  auto into_first_scan = [](const std::string& file) {
    return file.substr(0, AfterSegment(file, file.find("\xFF\xDA")) + 1);
  };
  enum Shown { kRefused, kShown, kWhole, kTopRows, kTopRowsRestGrey, kLessSharp };
  const struct {
    const char* name;
    const std::string& whole;
    std::string file;
    Shown shown;
  } cases[] = {
      {"baseline without its end marker", baseline, cut(baseline, baseline.size() - 2), kWhole},
      {"baseline without the marker's second byte", baseline, cut(baseline, baseline.size() - 1),
       kWhole},
      {"baseline with junk where its end marker was", baseline,
       cut(baseline, baseline.size() - 2) + "junk", kWhole},
      {"progressive without its end marker", progressive, cut(progressive, progressive.size() - 2),
       kWhole},
      {"with restart markers, without its end marker", restarts, cut(restarts, restarts.size() - 2),
       kWhole},
      {"arithmetic, whole", arithmetic, arithmetic, kWhole},
      {"arithmetic without its end marker", arithmetic, cut(arithmetic, arithmetic.size() - 2),
       kWhole},
      {"baseline a byte into its last block", baseline, cut(baseline, baseline.size() - 3),
       kTopRows},
      {"baseline cut in half", baseline, cut(baseline, baseline.size() / 2), kTopRowsRestGrey},
      {"cut just before a restart marker", restarts, cut(restarts, MiddleRestart(restarts)),
       kTopRowsRestGrey},
      {"arithmetic cut in half", arithmetic, cut(arithmetic, arithmetic.size() / 2), kTopRows},
      {"progressive a byte into its last scan", progressive,
       cut(progressive, progressive.size() - 3), kLessSharp},
      {"progressive cut before its last scan", progressive,
       cut(progressive, LastMarker(progressive, '\xDA')), kLessSharp},
      {"progressive cut after its last scan's header", progressive,
       cut(progressive, AfterSegment(progressive, LastMarker(progressive, '\xDA'))), kLessSharp},
      {"progressive cut just before a restart marker", progressive_restarts,
       cut(progressive_restarts, MiddleRestart(progressive_restarts)), kShown},
      {"baseline cut after its scan's header", baseline,
       cut(baseline, AfterSegment(baseline, baseline.find("\xFF\xDA"))), kRefused},
      {"baseline cut in its first row", baseline, into_first_scan(baseline), kRefused},
      {"progressive cut in its first scan's first row", progressive, into_first_scan(progressive),
       kRefused},
      {"arithmetic cut in its first row", arithmetic, into_first_scan(arithmetic), kRefused},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.file, 1024, 768);
    ASSERT_EQ(picture.has_value(), c.shown != kRefused) << c.name;
    if (!picture) continue;
    const auto whole = DecodePicture(c.whole, 1024, 768);
    ASSERT_TRUE(whole) << c.name;
    const pictures::Raster& got = picture->raster;
    ASSERT_EQ(got.pixels.size(), whole->raster.pixels.size()) << c.name;
    switch (c.shown) {
      case kWhole:
        EXPECT_EQ(got.pixels, whole->raster.pixels) << c.name;
        break;
      case kTopRows:
        EXPECT_TRUE(RowsEqual(got, whole->raster, 0, 8)) << c.name;
        break;
      case kTopRowsRestGrey:
        EXPECT_TRUE(RowsEqual(got, whole->raster, 0, 8)) << c.name;
        EXPECT_EQ(got.At(got.width - 1, got.height - 1), 0xFF808080u) << c.name;
        EXPECT_EQ(got.At(0, got.height - 1), 0xFF808080u) << c.name;
        break;
      case kLessSharp:
        EXPECT_GT(Psnr(got, whole->raster), 25) << c.name;
        break;
      case kRefused:
      case kShown:
        break;
    }
  }
}

// A 40 × 30 picture of four quadrants, stored on its side as a camera stores a portrait photo,
// turned a quarter clockwise by its Exif orientation: shown 30 × 40 with the stored top left
// quadrant at the top right. Large, it is still decoded scaled and shrunk row by row, to the
// size it is fitted to as shown.
TEST(JpegDecoderTest, ExifOrientationTurnsThePictureAndItsNaturalSize) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  auto quadrants = [](int width, int height) {
    PixelGrid p{width, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2, top = y < height / 2;
        p.rgb.push_back(top ? (left ? 0xE02010 : 0x10E020) : (left ? 0x2010E0 : 0xF0F0F0));
      }
    }
    return p;
  };
  const struct {
    const char* name;
    std::string file;
    int natural_width, natural_height, width, height;
  } cases[] = {
      {"baseline", WithApp1(JpegFile(quadrants(40, 30), {}), ExifBlock(6)), 30, 40, 30, 40},
      {"progressive, big-endian Exif",
       WithApp1(JpegFile(quadrants(40, 30), {.progressive = true}), ExifBlock(6, true)), 30, 40, 30,
       40},
      // Shown 1500 × 3000, fitted into 1024 × 768 at 384 × 768: decoded at a half.
      {"larger than the screen", WithApp1(JpegFile(quadrants(3000, 1500), {}), ExifBlock(6)), 1500,
       3000, 384, 768},
      {"progressive, larger than the screen",
       WithApp1(JpegFile(quadrants(3000, 1500), {.progressive = true}), ExifBlock(6)), 1500, 3000,
       384, 768},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.file, 1024, 768);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->natural_width, c.natural_width) << c.name;
    EXPECT_EQ(picture->natural_height, c.natural_height) << c.name;
    ASSERT_EQ(picture->raster.width, c.width) << c.name;
    ASSERT_EQ(picture->raster.height, c.height) << c.name;
    const int w = c.width, h = c.height;
    const struct {
      int x, y;
      std::uint32_t rgb;
    } corners[] = {{w * 3 / 4, h / 4, 0xE02010},
                   {w * 3 / 4, h * 3 / 4, 0x10E020},
                   {w / 4, h / 4, 0x2010E0},
                   {w / 4, h * 3 / 4, 0xF0F0F0}};
    for (const auto& p : corners) {
      EXPECT_LE(Distance(picture->raster.At(p.x, p.y), kOpaque | p.rgb), 8u)
          << c.name << " at " << p.x << "," << p.y << ": " << std::hex
          << picture->raster.At(p.x, p.y);
    }
  }
}

// A JPEG is decoded at a half (1500 × 750) and shrunk as it comes; a bitmap is decoded whole.
TEST(PictureDecoderTest, LargePictureComesAtItsFittedSizeButKeepsItsNaturalSize) {
  struct Case {
    const char* name;
    std::string file;
  };
  std::vector<Case> cases = {{"bitmap", BmpFile(Pattern(3000, 1500, {0x3060C0}), {.bits = 1})}};
  if (pictures::JpegDecoding()) {
    cases.push_back({"JPEG", PlainJpegFile(3000, 1500, 0x3060C0, {.progressive = true})});
  }
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.file, 1024, 768);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->natural_width, 3000) << c.name;
    EXPECT_EQ(picture->natural_height, 1500) << c.name;
    ASSERT_EQ(picture->raster.width, 1024) << c.name;
    ASSERT_EQ(picture->raster.height, 512) << c.name;
    for (auto [x, y] : {std::pair{0, 0}, {511, 255}, {1023, 511}}) {
      EXPECT_LE(Distance(picture->raster.At(x, y), kOpaque | 0x3060C0), 4u)
          << c.name << " at " << x << "," << y;
    }
  }
}

TEST(MetafileDecoderTest, NaturalSizeIsTheDeclaredOne) {
  WmfWriter body;
  body.SetWindowOrg(-50, 20).SetWindowExt(300, 200).CreateBrush(0xFF0000).SelectObject(0);
  body.Ellipse(0, 0, 100, 100);
  const struct {
    const char* name;
    std::string file;
    double width_twips, height_twips;
    int left, top, right, bottom;
  } cases[] = {
      // 2 × 1.5 inches.
      {"placeable", body.Placeable(0, 0, 2000, 1500, 1000), 2880, 2160, 0, 0, 2000, 1500},
      {"placeable at 1440 units an inch, not at the origin",
       body.Placeable(-100, 50, 620, 410, 1440), 720, 360, -100, 50, 620, 410},
      // The window extent at 96 dots per inch: 15 twips a unit.
      {"without the placeable header", body.Plain(), 4500, 3000, -50, 20, 250, 220},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.file, 1024, 768);
    ASSERT_TRUE(picture) << c.name;
    ASSERT_EQ(picture->kind, DecodedPicture::Kind::Metafile) << c.name;
    const pictures::Metafile& m = picture->metafile;
    EXPECT_DOUBLE_EQ(m.width_twips, c.width_twips) << c.name;
    EXPECT_DOUBLE_EQ(m.height_twips, c.height_twips) << c.name;
    EXPECT_EQ(std::tie(m.left, m.top, m.right, m.bottom),
              std::tie(c.left, c.top, c.right, c.bottom))
        << c.name;
    EXPECT_EQ(m.records.size(), 5u) << c.name;
    EXPECT_EQ(m.object_count, 1) << c.name;
  }
}

std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

TEST(IconDecoderTest, MaskMakesPixelsTransparent) {
  // A 2 × 2 icon in 24 bits: its height covers the colours and the mask, whose bottom row
  // clears the bottom-left pixel.
  std::string dib = PackedDib(PixelGrid{2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}});
  dib[8] = 4;
  dib += std::string("\x80\0\0\0\0\0\0\0", 8);
  const std::string icon = std::string("\0\0\1\0\1\0\2\2\0\0\1\0\x18\0", 14) +
                           Le32(static_cast<std::uint32_t>(dib.size())) + Le32(22) + dib;
  const auto picture = DecodePicture(icon, 0, 0);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->has_alpha);
  ASSERT_EQ(picture->raster.width, 2);
  ASSERT_EQ(picture->raster.height, 2);
  EXPECT_EQ(picture->raster.At(0, 0), kOpaque | 0x0000FF);
  EXPECT_EQ(picture->raster.At(1, 0), kOpaque | 0x00FF00);
  EXPECT_EQ(picture->raster.At(0, 1), 0u) << "masked";
  EXPECT_EQ(picture->raster.At(1, 1), kOpaque | 0xFFFFFF);
}

std::string Patched(std::string bytes, std::size_t at, std::string_view with) {
  bytes.replace(at, with.size(), with);
  return bytes;
}

// Run-length data whose column runs on past 2^31 within one row (runs, absolute runs, deltas),
// then a run there: the pixels past the row's end are dropped, whichever way the rows are stored
// and whether the bitmap is a file or a metafile's packed bitmap, and the row after it is drawn
// where it belongs. The sanitizer build sees any write outside the bitmap.
TEST(BmpDecoderTest, RunsFarPastTheRowEndWriteNothing) {
  constexpr std::uint32_t A = 0x102030, B = 0xA0B0C0, Z = 0x000080;
  const std::size_t past_int = (std::size_t{1} << 31) / 254 + 16;
  const struct {
    const char* name;
    int bits;
    std::string step;  // repeated past_int times
  } cases[] = {
      {"RLE8 runs", 8, std::string("\xFF\x01", 2)},
      {"RLE8 absolute runs", 8, std::string("\x00\xFE", 2) + std::string(254, '\x01')},
      {"RLE4 deltas", 4, std::string("\x00\x02\xFF\x00", 4)},
  };
  for (const auto& c : cases) {
    // The first row: 4 pixels of colour 1, what the case adds, 2 more of colour 1; the next
    // row starts with 2 pixels of colour 2.
    const std::string a = c.bits == 8 ? std::string("\x04\x01", 2) : std::string("\x04\x11", 2);
    const std::string b = c.bits == 8 ? std::string("\x02\x02", 2) : std::string("\x02\x22", 2);
    // Over 2 GB: written straight after the headers, so that the file is held only once.
    const std::string tail =
        std::string("\x02", 1) + a[1] + std::string("\0\0", 2) + b + std::string("\0\1", 2);
    const std::size_t data_size = a.size() + c.step.size() * past_int + tail.size();
    std::string file = RleBmpHeaders(c.bits, 4, 2, {Z, A, B}, data_size);
    file.reserve(file.size() + data_size);
    file += a;
    for (std::size_t i = 0; i < past_int; ++i) file += c.step;
    file += tail;
    for (const bool top_down : {false, true}) {
      if (top_down) file.replace(22, 4, Le32(static_cast<std::uint32_t>(-2)));
      const PixelGrid expected = top_down ? PixelGrid{4, 2, {A, A, A, A, B, B, Z, Z}}
                                          : PixelGrid{4, 2, {B, B, Z, Z, A, A, A, A}};
      const std::string what = std::string(c.name) + (top_down ? " top-down" : " bottom-up");
      const auto picture = DecodePicture(file, 0, 0);
      ASSERT_TRUE(picture) << what;
      ExpectPixels(picture->raster, expected, what);
      const auto packed = pictures::DecodeDib(std::string_view(file).substr(14));
      ASSERT_TRUE(packed) << what << " in a metafile";
      ExpectPixels(*packed, expected, what + " in a metafile");
    }
  }
}

// The offset of a JPEG's frame header (SOF0 or SOF2) and its height and width.
std::size_t FrameHeader(const std::string& jpeg) {
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == '\xFF' && (jpeg[i + 1] == '\xC0' || jpeg[i + 1] == '\xC2')) return i + 5;
  }
  return std::string::npos;
}

TEST(PictureDecoderTest, RefusesWhatItCannotShow) {
  const std::string bmp = BmpFile(Pattern(40, 30, {0x123456, 0x654321}), {.bits = 24});
  const std::string jpeg = JpegFile(Quadrants(), {});
  const std::string progressive = JpegFile(Quadrants(), {.progressive = true});
  WmfWriter records;
  records.CreateBrush(0xFF0000).SelectObject(0).Ellipse(0, 0, 100, 100);
  const std::string wmf = records.Placeable(0, 0, 100, 100, 1000);
  const std::string huge = "\xEA\x60\xEA\x60";  // 60000 × 60000
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"text", "just some text, not a picture"},
      {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
      {"bitmap cut short", bmp.substr(0, bmp.size() - 100)},
      {"bitmap of 2 bits a pixel", Patched(bmp, 28, "\x02")},
      {"bitmap holding a JPEG", Patched(bmp, 30, "\x04")},
      {"bitmap of no width", Patched(bmp, 18, Le32(0))},
      // A file of a few bytes that declares 100000 × 100000 pixels allocates nothing.
      {"bitmap declaring 100000 x 100000",
       Patched(Patched(bmp, 18, Le32(100000)), 22, Le32(100000))},
      {"RLE declaring 100000 x 100000", RleBmpFile(8, 100000, 100000, {0}, std::string("\0\1", 2))},
      {"RLE cut before its end", RleBmpFile(8, 8000, 8000, {0}, std::string("\x10\0\0\0", 4))},
      {"metafile cut inside a record", wmf.substr(0, wmf.size() - 12)},
      {"metafile cut after a record", wmf.substr(0, wmf.size() - 6)},
      {"metafile without units per inch", Patched(wmf, 14, std::string("\0\0", 2))},
      {"metafile of an empty frame", Patched(wmf, 10, std::string("\0\0", 2))},
      {"metafile without the placeable header or a window extent", records.Plain()},
  };
  if (pictures::JpegDecoding()) {
    cases.insert(cases.end(),
                 {
                     {"JPEG cut short", jpeg.substr(0, jpeg.size() / 2)},
                     {"progressive JPEG cut short", progressive.substr(0, progressive.size() / 2)},
                     {"JPEG declaring 60000 x 60000", Patched(jpeg, FrameHeader(jpeg), huge)},
                     {"progressive JPEG declaring 60000 x 60000",
                      Patched(progressive, FrameHeader(progressive), huge)},
                 });
  }
  for (const auto& c : cases) {
    EXPECT_FALSE(DecodePicture(c.bytes, 1024, 768)) << c.name;
  }
}

// Tiny files whose decoding and shrinking would take gigabytes are refused before anything is
// allocated; as wide a bitmap that fits the budget is shown shrunk.
TEST(PictureDecoderTest, PicturesBeyondTheMemoryBudgetAreRefused) {
  const std::string blank("\0\1", 2);
  WmfWriter many;
  for (std::size_t i = 0; i <= pictures::kMaxMetafileRecords; ++i) many.Record(0x001E, {});
  const struct {
    const char* name;
    std::string file;
    bool shown;
  } cases[] = {
      {"67,108,864 x 1: 2 GB of shrinking rows", RleBmpFile(8, 67108864, 1, {0}, blank), false},
      {"16,777,221 x 3: 800 MB", RleBmpFile(8, 16777221, 3, {0}, blank), false},
      {"8192 x 8192: 256 MB whole, shrunk as it is decoded", RleBmpFile(8, 8192, 8192, {0}, blank),
       true},
      {"20000 x 1", RleBmpFile(8, 20000, 1, {0}, blank), true},
      {"a metafile of more than a million records", many.Placeable(0, 0, 100, 100, 1000), false},
  };
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.file, 1024, 768);
    EXPECT_EQ(picture.has_value(), c.shown) << c.name;
    if (picture && picture->kind == DecodedPicture::Kind::Bitmap) {
      EXPECT_EQ((pictures::Size{picture->raster.width, picture->raster.height}),
                pictures::FittedSize(picture->natural_width, picture->natural_height, 1024, 768))
          << c.name;
    }
  }
}

// Damaged files (bytes changed, files cut anywhere) are decoded or refused, never read past
// their end; the sanitizer build makes that visible.
TEST(PictureDecoderTest, DamagedFilesAreDecodedOrRefused) {
  WmfWriter wmf;
  wmf.CreateBrush(0xFF0000).SelectObject(0).Ellipse(0, 0, 100, 100).Polygon({{0, 0}, {5, 9}});
  wmf.StretchDib(0, 0, 50, 50, Pattern(3, 3, {0x123456}));
  const std::string files[] = {
      BmpFile(Pattern(9, 5, {0x102030, 0x405060}), {.bits = 1}),
      BmpFile(Pattern(9, 5, kPrimaries), {.bits = 4, .top_down = true}),
      BmpFile(Pattern(9, 5, kPrimaries), {.bits = 16, .masks = {0xF800, 0x07E0, 0x001F}}),
      BmpFile(Pattern(9, 5, kPrimaries), {.bits = 32, .header = 124}),
      RleBmpFile(8, 7, 3, {0, 0xFF0000},
                 std::string("\x03\x01\x00\x03\x01\x00\x01\x00\x00\x02\x01\x01", 12)),
      RleBmpFile(4, 8, 2, {0, 0xFF0000}, std::string("\x05\x12\x00\x03\x31\x20\x00\x01", 8)),
      JpegFile(Quadrants(), {.progressive = true}),
      wmf.Placeable(0, 0, 100, 100, 1000),
  };
  std::mt19937 random(20261220);
  for (const std::string& file : files) {
    if (file.empty()) continue;  // a JPEG where the build has no JPEG decoder to write one
    for (std::size_t cut = 0; cut < file.size(); cut += 1 + file.size() / 64) {
      (void)DecodePicture(file.substr(0, cut), 1024, 768);
    }
    for (int round = 0; round < 200; ++round) {
      std::string damaged = file;
      for (int i = 0; i < 4; ++i) {
        damaged[random() % damaged.size()] = static_cast<char>(random());
      }
      (void)DecodePicture(damaged, 1024, 768);
    }
  }
}

TEST(CharsetTextTest, DoubleByteCharactersOfTheFontsCharacterSet) {
  // 絵の額 and a half-width ｶ in code page 932.
  const std::string bytes = "\x8A\x47\x82\xCC\x8A\x7A\xB6";
  const auto characters = pictures::SplitCharsetText(bytes, pictures::SHIFTJIS_CHARSET);
  ASSERT_EQ(characters.size(), 4u);
  EXPECT_EQ(characters[0].text, u"絵");
  EXPECT_EQ(characters[1].text, u"の");
  EXPECT_EQ(characters[2].text, u"額");
  EXPECT_EQ(characters[3].text, u"ｶ");
  EXPECT_EQ(characters[0].bytes, 2u);
  EXPECT_EQ(characters[3].bytes, 1u);
  // The same bytes in the ANSI character set are single-byte characters of code page 1252.
  const auto ansi = pictures::SplitCharsetText(bytes, pictures::ANSI_CHARSET);
  ASSERT_EQ(ansi.size(), 7u);
  EXPECT_EQ(ansi[0].text, u"Š");
}

}  // namespace
}  // namespace tz::testing
