// Pictures of the Qt backend: a placeable metafile played by our own player (a filled ellipse,
// a polygon, a bitmap and a line of Japanese text in a code page 932 font), bitmaps at their
// own size, and a large JPEG held at its fitted size, smaller than the natural size it reports.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "hostile_metafiles.h"
#include "picture_files.h"
#include "platform/backend.h"
#include "platform/metafile/check.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/metafile.h"
#include "platform/qt/metafile/qt_metafile_player.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_runtime.h"
#include "tests/fuzz/player/metafile_player_target.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

constexpr std::uint32_t kRed = 0xE00000, kGreen = 0x00C000, kBlue = 0x0000FF;
// 絵の額 and the face ＭＳ ゴシック in code page 932.
const std::string kJapanese = "\x8A\x47\x82\xCC\x8A\x7A";
const std::string kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// 2 × 1.5 inches at 1000 units an inch: 192 × 144 pixels at 96 dots per inch. The drawing
// keeps a margin of 100 units (9.6 pixels) free on every side.
std::string ClipArt(int charset) {
  WmfWriter w;
  w.SetWindowOrg(0, 0).SetWindowExt(2000, 1500);
  w.CreateNullPen().SelectObject(0);
  w.CreateBrush(kRed).SelectObject(1).Ellipse(100, 100, 900, 700);
  w.CreateBrush(kGreen).SelectObject(2).Polygon({{1100, 1400}, {1500, 800}, {1900, 1400}});
  w.StretchDib(1100, 100, 800, 600, PixelGrid{2, 2, {0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF}});
  w.CreateFont(-300, charset, kGothic).SelectObject(3);
  w.SetTextColor(kBlue).SetBkMode(1).TextOut(100, 800, kJapanese);
  return w.Placeable(0, 0, 2000, 1500, 1000);
}

// The bound pictures are loaded for: the test screen's primary monitor.
platform::PixelSize ScreenBound() {
  const platform::PixelRect monitor = platform::Screen().Monitors().front();
  return {monitor.width, monitor.height};
}

class PictureRenderingTest : public ::testing::Test {
 protected:
  PictureRenderingTest() : runtime_("") {
    platform::BackendTable table = previous_;
    table.runtime = &runtime_;
    platform::Connect(table);
  }
  ~PictureRenderingTest() override { platform::Connect(previous_); }

  template <class P>
  std::shared_ptr<const P> Load(const std::string& bytes) {
    auto picture =
        std::dynamic_pointer_cast<const P>(runtime_.LoadPictureData(bytes, ScreenBound()));
    EXPECT_TRUE(picture);
    return picture;
  }

  platform::BackendTable previous_ = platform::Backend();
  qt::QtRuntime runtime_;
};

std::uint32_t Rgb(const QImage& image, double x, double y) {
  return image.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}

int Alpha(const QImage& image, double x, double y) {
  return qAlpha(image.pixel(static_cast<int>(x), static_cast<int>(y)));
}

// The pixels of `colour` (within a few levels) inside a rectangle of the image.
int Count(const QImage& image, QRect area, std::uint32_t colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) > 128 && std::abs(qRed(p) - qRed(colour)) < 40 &&
          std::abs(qGreen(p) - qGreen(colour)) < 40 && std::abs(qBlue(p) - qBlue(colour)) < 40) {
        ++count;
      }
    }
  }
  return count;
}

TEST_F(PictureRenderingTest, PlaceableMetafileFillsItsDeclaredFrame) {
  const auto picture = Load<qt::MetafilePicture>(ClipArt(128));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->PixelSize(), QSize(192, 144));
  EXPECT_FLOAT_EQ(picture->Width(), 2880);
  EXPECT_FLOAT_EQ(picture->Height(), 2160);
  // At its own size and stretched to twice that: logical units scale by s.
  for (double s : {192.0 / 2000, 384.0 / 2000}) {
    const QImage image = picture->Render(QSize(qRound(2000 * s), qRound(1500 * s)))
                             .convertToFormat(QImage::Format_ARGB32);
    const std::string at = "at " + std::to_string(image.width()) + " pixels";
    EXPECT_EQ(Rgb(image, 500 * s, 400 * s), kRed) << "ellipse " << at;
    EXPECT_EQ(Alpha(image, 130 * s, 130 * s), 0) << "outside the ellipse, in its box " << at;
    EXPECT_EQ(Rgb(image, 1500 * s, 1200 * s), kGreen) << "polygon " << at;
    EXPECT_EQ(Alpha(image, 1150 * s, 850 * s), 0) << "beside the polygon " << at;
    EXPECT_EQ(Rgb(image, 1300 * s, 250 * s), 0xFFFF00u) << "bitmap, top left " << at;
    EXPECT_EQ(Rgb(image, 1700 * s, 250 * s), 0x00FFFFu) << "bitmap, top right " << at;
    EXPECT_EQ(Rgb(image, 1300 * s, 550 * s), 0xFF00FFu) << "bitmap, bottom left " << at;
    EXPECT_EQ(Rgb(image, 1700 * s, 550 * s), 0xFFFFFFu) << "bitmap, bottom right " << at;
    EXPECT_EQ(Alpha(image, 40 * s, 40 * s), 0) << "the margin " << at;
    EXPECT_EQ(Alpha(image, 1960 * s, 1460 * s), 0) << "the margin " << at;
    // The text: three characters of 300 units from (100, 800), each inked.
    for (int k = 0; k < 3; ++k) {
      const QRect cell(qRound((100 + 300 * k) * s), qRound(800 * s), qRound(300 * s),
                       qRound(300 * s));
      EXPECT_GT(Count(image, cell, kBlue), cell.width() * cell.height() / 12)
          << "character " << k << " " << at;
    }
    EXPECT_EQ(Count(image, QRect(0, qRound(1110 * s), qRound(1000 * s), qRound(300 * s)), kBlue), 0)
        << "nothing below the line " << at;
  }
}

TEST_F(PictureRenderingTest, TextIsReadInItsFontsCharacterSet) {
  const auto japanese = Load<qt::MetafilePicture>(ClipArt(128));
  const auto western = Load<qt::MetafilePicture>(ClipArt(0));
  ASSERT_TRUE(japanese && western);
  const QRect line(0, 70, 192, 40);
  const QImage a = japanese->Render(QSize(192, 144)).copy(line);
  const QImage b = western->Render(QSize(192, 144)).copy(line);
  EXPECT_NE(a, b) << "the same bytes in code page 1252 are other characters";
}

// Text records in DejaVu Sans (which has Hebrew and Arabic) of a 24-pixel em, black, in a
// picture of 120 × 40 pixels, a unit a pixel.
constexpr int kHebrewCharset = 177, kArabicCharset = 178;
constexpr int kEm = 24, kTop = 8;
const char* const kFace = "DejaVu Sans";

QImage PlayedText(int charset, const std::function<void(WmfWriter&)>& records) {
  WmfWriter w;
  w.SetWindowOrg(0, 0).SetWindowExt(120, 40);
  w.CreateFont(-kEm, charset, kFace).SelectObject(0).SetTextColor(0).SetBkMode(1);
  records(w);
  const auto picture = std::dynamic_pointer_cast<const qt::MetafilePicture>(
      platform::Backend().runtime->LoadPictureData(w.Placeable(0, 0, 120, 40, 96), ScreenBound()));
  EXPECT_TRUE(picture);
  if (!picture) return {};
  return picture->Render(QSize(120, 40)).convertToFormat(QImage::Format_ARGB32);
}

// The columns that hold ink.
std::pair<int, int> InkColumns(const QImage& image) {
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 64) first = std::min(first, x), last = std::max(last, x);
    }
  }
  return {first, last};
}

// Hebrew in code page 1255 read from the right: in cells of 20 pixels each letter lies where the
// bidirectional order puts it, drawn as it is drawn alone in its cell. A Latin letter after
// Hebrew follows it on the right in a paragraph read from the left, and stands leftmost in one
// read from the right (ETO_RTLREADING). Without the record's spacing the run keeps its place
// from the reference point.
TEST_F(PictureRenderingTest, RightToLeftTextRunsFromTheRightInItsCells) {
  constexpr int ETO_RTLREADING = 0x0080;
  const struct {
    const char* name;
    const char* bytes;
    int options;
    std::vector<std::pair<int, const char*>> letters;  // from the left
  } cases[] = {
      {"alef bet gimel", "\xE0\xE1\xE2", 0, {{10, "\xE2"}, {30, "\xE1"}, {50, "\xE0"}}},
      {"alef bet c",
       "\xE0\xE1"
       "c",
       0,
       {{10, "\xE1"}, {30, "\xE0"}, {50, "c"}}},
      {"alef bet c read from the right",
       "\xE0\xE1"
       "c",
       ETO_RTLREADING,
       {{10, "c"}, {30, "\xE1"}, {50, "\xE0"}}},
  };
  for (const auto& c : cases) {
    const QImage run = PlayedText(kHebrewCharset, [&](WmfWriter& w) {
      w.ExtTextOut(10, kTop, c.bytes, {20, 20, 20}, c.options);
    });
    const QImage letters = PlayedText(kHebrewCharset, [&](WmfWriter& w) {
      for (const auto& [x, letter] : c.letters) w.ExtTextOut(x, kTop, letter, {20});
    });
    ASSERT_GT(InkColumns(letters).second, 50) << c.name << ": the font draws Hebrew";
    EXPECT_EQ(run, letters) << c.name;
  }
  const auto [first, last] = InkColumns(
      PlayedText(kHebrewCharset, [](WmfWriter& w) { w.TextOut(10, kTop, "\xE0\xE1\xE2"); }));
  EXPECT_GE(first, 10);
  EXPECT_LT(last, 10 + 3 * kEm);
}

// Arabic letters take the forms that join them, as the letters' own presentation forms drawn
// one by one show them: three behs are final, medial and initial from the left; lam and alef
// become their ligature, in one cell as wide as both.
TEST_F(PictureRenderingTest, ArabicLettersJoinInTheirCells) {
  QFont font;
  font.setFamilies({QString::fromLatin1(kFace)});
  font.setPixelSize(kEm);
  font.setKerning(false);
  const double baseline = kTop + QFontMetricsF(font).ascent();
  const struct {
    const char* name;
    std::string bytes;
    std::initializer_list<int> dx;
    std::vector<std::pair<int, char16_t>> forms;  // from the left
  } cases[] = {
      {"beh beh beh", "\xC8\xC8\xC8", {20, 20, 20}, {{10, 0xFE90}, {30, 0xFE92}, {50, 0xFE91}}},
      {"lam alef", "\xE1\xC7", {20, 20}, {{10, 0xFEFB}}},
  };
  for (const auto& c : cases) {
    const QImage run =
        PlayedText(kArabicCharset, [&](WmfWriter& w) { w.ExtTextOut(10, kTop, c.bytes, c.dx); });
    QImage expected(120, 40, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
      QPainter painter(&expected);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      painter.setFont(font);
      painter.setPen(Qt::black);
      for (const auto& [x, form] : c.forms) {
        painter.drawText(QPointF(x, baseline), QString(QChar(form)));
      }
    }
    ASSERT_GT(InkColumns(expected).second, 0) << c.name << ": the font draws Arabic";
    EXPECT_EQ(run, expected.convertToFormat(QImage::Format_ARGB32)) << c.name;
  }
}

// The masks of clip art: AND with a mask (black where the shape is), then OR with the shape on
// black. Where nothing lay beneath, the picture stays transparent around the shape.
TEST_F(PictureRenderingTest, MaskedBitmapKeepsWhatLiesBeneath) {
  WmfWriter w;
  w.CreateNullPen().SelectObject(0).CreateBrush(kBlue).SelectObject(1);
  w.Rectangle(0, 750, 2000, 1500);
  w.StretchDib(0, 0, 2000, 1500, PixelGrid{2, 2, {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
               WmfWriter::SRCAND);
  w.StretchDib(0, 0, 2000, 1500, PixelGrid{2, 2, {kRed, 0x000000, 0x000000, 0x000000}},
               WmfWriter::SRCPAINT);
  const auto picture = Load<qt::MetafilePicture>(w.Placeable(0, 0, 2000, 1500, 1000));
  ASSERT_TRUE(picture);
  const QImage image = picture->Render(QSize(192, 144)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(Rgb(image, 48, 36), kRed) << "the shape";
  EXPECT_EQ(Alpha(image, 144, 36), 0) << "around it, over nothing";
  EXPECT_EQ(Rgb(image, 48, 108), kBlue) << "around it, over the rectangle";
  EXPECT_EQ(Rgb(image, 144, 108), kBlue);
}

// A shape drawn with R2_XORPEN is mixed over its own pixels with what lies beneath, and over
// nothing as over white.
TEST_F(PictureRenderingTest, ShapeWithARasterOperationMixesWithWhatLiesBeneath) {
  WmfWriter w;
  w.CreateNullPen().SelectObject(0).CreateBrush(0xFF0000).SelectObject(1);
  w.Rectangle(0, 0, 1000, 750);
  w.CreateBrush(0x00FF00).SelectObject(2).Record(0x0104, {7});  // R2_XORPEN
  w.Rectangle(500, 375, 1500, 1125);
  const auto picture = Load<qt::MetafilePicture>(w.Placeable(0, 0, 2000, 1500, 1000));
  ASSERT_TRUE(picture);
  const QImage image = picture->Render(QSize(192, 144)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(Rgb(image, 20, 20), 0xFF0000u) << "the first rectangle alone";
  EXPECT_EQ(Rgb(image, 72, 54), 0xFFFF00u) << "red XOR green";
  EXPECT_EQ(Rgb(image, 120, 90), 0xFF00FFu) << "green XOR nothing, taken for white";
  EXPECT_EQ(Alpha(image, 170, 130), 0) << "outside both";
}

// A gradient clipped to its shape as one exporter writes it: strips 0.4 pixels high XORed over
// the picture, the shape drawn black, the strips XORed again. Each pixel of the shape takes the
// colour of the one strip across its centre, and outside it the two XORs cancel.
TEST_F(PictureRenderingTest, SubPixelXorStripsGiveEachPixelOneStrip) {
  constexpr int kStrips = 25, kStripUnits = 4;  // 100 units onto 10 pixels
  auto colour = [](int strip) { return static_cast<std::uint32_t>(0x102030 + strip * 0x080808); };
  WmfWriter w;
  w.CreateNullPen().SelectObject(0);
  auto strips = [&](int first_object) {
    w.Record(0x0104, {7});  // R2_XORPEN
    for (int i = 0; i < kStrips; ++i) {
      w.CreateBrush(colour(i)).SelectObject(first_object + i);
      w.Record(0x0324, {4, 0, i * kStripUnits, 100, i * kStripUnits, 100, (i + 1) * kStripUnits, 0,
                        (i + 1) * kStripUnits});  // a polygon over the strip
    }
    w.Record(0x0104, {13});  // R2_COPYPEN
  };
  strips(1);
  w.CreateBrush(0x000000).SelectObject(1 + kStrips).Rectangle(20, 20, 80, 80);
  strips(2 + kStrips);
  const auto picture = Load<qt::MetafilePicture>(w.Placeable(0, 0, 100, 100, 96 * 10));
  ASSERT_TRUE(picture);
  const QImage image = picture->Render(QSize(10, 10)).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 10; ++y) {
    const int strip = static_cast<int>((y + 0.5) / 0.4);
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 8;
      EXPECT_EQ(Rgb(image, x, y), inside ? colour(strip) : 0xFFFFFFu) << x << "," << y;
    }
  }
}

// The picture is played once at the size it is first shown at and kept: the same size again
// is that image, a smaller one is scaled from it, and a larger one is played again.
TEST_F(PictureRenderingTest, MetafileIsPlayedOnceForItsSize) {
  const auto picture = Load<qt::MetafilePicture>(ClipArt(0));
  ASSERT_TRUE(picture);
  const QImage shown = picture->Render(QSize(192, 144));
  EXPECT_EQ(picture->Render(QSize(192, 144)).cacheKey(), shown.cacheKey());
  EXPECT_EQ(picture->Render(QSize(96, 72)).size(), QSize(96, 72));
  const QImage larger = picture->Render(QSize(384, 288)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(Alpha(larger, 130 * 0.192, 130 * 0.192), 0) << "sharp: played again, not scaled";
  EXPECT_EQ(Rgb(larger, 500 * 0.192, 400 * 0.192), kRed);
}

// A metafile that plays at the size it was loaded at but would take too long at a larger one
// shows what it played, scaled.
TEST_F(PictureRenderingTest, LargerSizeThatWouldTakeTooLongIsScaled) {
  WmfWriter w;
  w.CreateBrush(0x00FF00).SelectObject(0).Record(0x0104, {7});  // R2_XORPEN
  for (int i = 0; i < 201; ++i) w.Rectangle(0, 0, 2000, 1500);
  const auto picture = Load<qt::MetafilePicture>(w.Placeable(0, 0, 2000, 1500, 1000));
  ASSERT_TRUE(picture);
  const QImage large = picture->Render(QSize(2000, 1500)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(large.size(), QSize(2000, 1500));
  EXPECT_EQ(Rgb(large, 1000, 750), 0xFF00FFu) << "green XOR white, an odd number of times";
}

// Metafiles whose records would make gigabytes of bitmaps or take a minute to play are refused
// when they are loaded; one whose copy names far more than its bitmap holds is shown.
TEST_F(PictureRenderingTest, MetafilesBeyondTheirBoundsAreRefused) {
  const auto stretch = [](WmfWriter& w, int source_size, const std::string& dib) {
    w.Record(0x0F43, {0x0020, 0x00CC, 0, source_size, source_size, 0, 0, 1500, 2000, 0, 0}, dib);
  };
  WmfWriter far_source;
  stretch(far_source, 32767, PackedDib(PixelGrid{1, 1, {0x123456}}));
  WmfWriter blank_bitmaps;
  const std::string blank = RleBmpFile(8, 8192, 8192, {0}, std::string("\0\1", 2)).substr(14);
  for (int i = 0; i < 30; ++i) stretch(blank_bitmaps, 8192, blank);
  WmfWriter xor_rectangles;
  xor_rectangles.CreateBrush(0x00FF00).SelectObject(0).Record(0x0104, {7});
  for (int i = 0; i < 5000; ++i) xor_rectangles.Rectangle(i % 100, i % 50, 1900, 1400);
  const struct {
    const char* name;
    std::string file;
    bool shown;
  } cases[] = {
      {"a 32767 x 32767 source of a 1 x 1 bitmap", far_source.Placeable(0, 0, 2000, 1500, 96),
       true},
      {"30 blank bitmaps of 8192 x 8192", blank_bitmaps.Placeable(0, 0, 2000, 1500, 96), false},
      {"5000 rectangles drawn with XOR", xor_rectangles.Placeable(0, 0, 2000, 1500, 96), false},
  };
  for (const auto& c : cases) {
    const auto picture = runtime_.LoadPictureData(c.file, ScreenBound());
    EXPECT_EQ(picture != nullptr, c.shown) << c.name;
  }
  // Refused before their work is done, as the check without a toolkit refuses them.
  for (const HostileMetafile& m : HostileMetafiles()) {
    EXPECT_EQ(runtime_.LoadPictureData(m.bytes, ScreenBound()) != nullptr, m.shown) << m.name;
  }
}

// A playing's work is charged once, by its check, to the load's budget: a load that can pay for
// it once but not twice shows it, and cannot pay for a second playing.
TEST_F(PictureRenderingTest, PlayingChargesItsWorkOnceToTheLoadsBudget) {
  WmfWriter w;
  w.CreateBrush(0xFF0000).SelectObject(0);
  for (int i = 0; i < 20; ++i) w.Ellipse(0, 0, 1000, 1000);
  const std::string file = w.Placeable(0, 0, 1000, 1000, 96);
  const auto metafile = pictures::ParseMetafile(file);
  ASSERT_TRUE(metafile);
  pictures::LoadBudget checked;
  ASSERT_TRUE(metafile::CheckMetafile(*metafile, 1000, 1000, checked));
  const std::uint64_t work = checked.WorkSpent();

  QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  pictures::LoadBudget played(pictures::kPictureMemoryBudget, work + work / 2);
  ASSERT_TRUE(qt::PlayMetafile(*metafile, image, played));
  EXPECT_EQ(played.WorkSpent(), work);
  EXPECT_EQ(played.MemoryHeld(), 0u) << "its objects given back";
  EXPECT_EQ(Rgb(image, 500, 500), 0xFF0000u);
  EXPECT_FALSE(qt::PlayMetafile(*metafile, image, played)) << "the work left is too little";
}

// Damaged metafiles that still parse play without reading past their records; the sanitizer
// build makes that visible.
TEST_F(PictureRenderingTest, DamagedMetafilesPlay) {
  const std::string file = ClipArt(128);
  std::mt19937 random(20261220);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = file;
    for (int i = 0; i < 3; ++i) {
      // Past the headers, so that most still parse.
      damaged[40 + random() % (damaged.size() - 40)] = static_cast<char>(random());
    }
    const auto picture = std::dynamic_pointer_cast<const qt::MetafilePicture>(
        runtime_.LoadPictureData(damaged, ScreenBound()));
    if (picture) (void)picture->Render(QSize(96, 72));
  }
}

// The player's fuzz target on its seeds and on every input that once failed it; the hostile
// ones among them must end within its bounds.
TEST_F(PictureRenderingTest, FuzzInputsOfThePlayerPlay) {
  namespace fs = std::filesystem;
  int inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(TAZEL_FUZZ_DIR) / kind / "metafile_player";
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      ++inputs;
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(file), {}};
      EXPECT_EQ(fuzz::PlayMetafileInput(bytes), "") << entry.path();
    }
  }
  EXPECT_GT(inputs, 0);
}

TEST_F(PictureRenderingTest, BitmapAtItsOwnSizeShowsItsOwnPixels) {
  const PixelGrid grid = Pattern(7, 5, {0x123456, 0xFEDCBA, 0x00FF7F});
  const auto picture = Load<qt::BitmapPicture>(BmpFile(grid, {.bits = 8}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->PixelSize(), QSize(7, 5));
  EXPECT_FLOAT_EQ(picture->Width(), 7 * 15);
  QImage target(9, 7, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter painter(&target);
    picture->Draw(painter, QRect(1, 1, 7, 5));
  }
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(target.pixel(x + 1, y + 1) & 0xFFFFFF, grid.At(x, y)) << x << "," << y;
    }
  }
}

// It is held at the size the frame fits it to on the screen, and shown at that size as it is.
TEST_F(PictureRenderingTest, LargeJpegKeepsItsNaturalSizeButHoldsOnlyItsFittedSize) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const auto picture = Load<qt::BitmapPicture>(PlainJpegFile(3000, 2000, 0x4080C0, {}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->PixelSize(), QSize(3000, 2000));
  EXPECT_FLOAT_EQ(picture->Width(), 3000 * 15);
  const platform::ScreenInfo& screen = runtime_.Screen();
  const double g = std::min(screen.Width() / 15 / 3000.0, screen.Height() / 15 / 2000.0);
  const QSize fitted(qRound(3000 * g), qRound(2000 * g));
  EXPECT_EQ(picture->Image().size(), fitted);
  EXPECT_EQ(Count(picture->Image(), QRect(QPoint(0, 0), fitted), 0x4080C0),
            fitted.width() * fitted.height());
  const QImage shown = picture->Render(fitted);
  EXPECT_EQ(shown.constBits(), picture->Image().constBits()) << "shown without a copy";
}

// A bitmap from a file keeps no more than it is shown at; shown larger, its file is decoded again
// to cover that size (within its natural size); a file changed or gone since it was
// loaded is never read again, and what is held stays, stretched. A picture from the program's
// own data keeps all it holds.
TEST_F(PictureRenderingTest, BitmapFromAFileIsKeptAtTheSizeShownAndDecodedAgainWhenLarger) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const auto dir = MakeTempFolder("tazel-kept");
  const std::string path = (dir / "photo.jpg").string();
  const PixelGrid grid = Pattern(400, 300, {0xE02010, 0x10E020, 0x2010E0});
  const std::string jpeg = JpegFile(grid, {});
  std::ofstream(path, std::ios::binary) << jpeg;
  auto load = [&] {
    return std::dynamic_pointer_cast<const qt::BitmapPicture>(
        runtime_.LoadPicture(text::FromUtf8(path), ScreenBound()));
  };
  auto picture = load();
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Image().size(), QSize(400, 300)) << "smaller than the test's screen";

  picture->KeepShown(picture->Render(QSize(100, 75)));
  EXPECT_EQ(picture->Image().size(), QSize(100, 75));
  EXPECT_FALSE(picture->WantsLarger(QSize(100, 75)));
  EXPECT_FALSE(picture->WantsLarger(QSize(60, 40)));
  picture->KeepShown(picture->Render(QSize(60, 40)));  // a squeezed frame: held as shown
  EXPECT_EQ(picture->Image().size(), QSize(60, 40));
  // Wider only: decoded to cover 200 × 40 in proportion.
  ASSERT_TRUE(picture->WantsLarger(QSize(200, 40)));
  ASSERT_TRUE(picture->DecodeLarger(QSize(200, 40)));
  EXPECT_EQ(picture->Image().size(), QSize(200, 150));
  EXPECT_EQ(picture->PixelSize(), QSize(400, 300));
  // Beyond its natural size: decoded at that size, and asked for no more.
  ASSERT_TRUE(picture->DecodeLarger(QSize(800, 600)));
  EXPECT_EQ(picture->Image().size(), QSize(400, 300));
  EXPECT_FALSE(picture->WantsLarger(QSize(800, 600)));
  const QImage decoded = picture->Image();
  const auto whole = Load<qt::BitmapPicture>(jpeg);
  EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
            whole->Image().convertToFormat(QImage::Format_RGB32))
      << "the same pixels as the file decoded at first";

  for (const bool gone : {false, true}) {
    picture = load();
    picture->KeepShown(picture->Render(QSize(100, 75)));
    if (gone) {
      std::filesystem::remove(path);
    } else {
      std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    }
    EXPECT_TRUE(picture->WantsLarger(QSize(200, 150)));
    EXPECT_FALSE(picture->DecodeLarger(QSize(200, 150))) << (gone ? "gone" : "changed");
    EXPECT_EQ(picture->Image().size(), QSize(100, 75)) << "what it holds stays";
    EXPECT_FALSE(picture->WantsLarger(QSize(200, 150))) << "and is never asked for again";
    if (!gone) std::ofstream(path, std::ios::binary) << jpeg;
  }

  const auto data = Load<qt::BitmapPicture>(jpeg);
  data->KeepShown(data->Render(QSize(100, 75)));
  EXPECT_EQ(data->Image().size(), QSize(400, 300)) << "a picture not from a file keeps it all";
  EXPECT_FALSE(data->WantsLarger(QSize(800, 600)));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tz::testing
