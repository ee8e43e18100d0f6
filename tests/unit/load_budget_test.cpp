// One load's budget: bitmaps fitted while they are read, files read in pieces, and JPEGs whose
// memory or scans would go beyond it refused before the work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picture_files.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/metafile.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

using pictures::LoadBudget;
using pictures::PictureSource;

// A bitmap fitted as it is read has the pixels of the whole bitmap shrunk afterwards, in every
// row order and coding, while holding little more than the fitted size.
TEST(LoadBudgetTest, BitmapsAreFittedAsTheirRowsAreRead) {
  const PixelGrid pixels = Pattern(397, 301, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x102030});
  std::string rows;
  for (int y = 0; y < 301; ++y) rows += std::string("\xFF\x01\x8E\x02\x00\x00", 6);
  rows += std::string("\x00\x01", 2);
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"24 bits, bottom-up", BmpFile(pixels, {})},
      {"24 bits, top-down", BmpFile(pixels, {.top_down = true})},
      {"8 bits", BmpFile(pixels, {.bits = 8})},
      {"RLE8 with a skipped end", RleBmpFile(8, 397, 310, {0x123456, 0xFF0000, 0x00FF00}, rows)},
  };
  for (const auto& c : cases) {
    const auto whole = pictures::DecodeBmp(c.file);
    ASSERT_TRUE(whole) << c.name;
    PictureSource source(c.file);
    LoadBudget budget;
    const auto fitted = pictures::DecodeBmp(source, 100, 100, budget);
    ASSERT_TRUE(fitted) << c.name;
    const pictures::Raster expected =
        pictures::Shrink(*whole, pictures::FittedSize(whole->width, whole->height, 100, 100));
    EXPECT_TRUE(fitted->raster.pixels == expected.pixels) << c.name;
    // Less than a quarter of the whole bitmap's 4 bytes a pixel.
    EXPECT_LT(budget.PeakMemory(), whole->pixels.size()) << c.name;
  }
}

// A file larger than the window it is read through decodes as the same bytes in memory do,
// without being held whole.
TEST(LoadBudgetTest, AFileIsReadInPiecesNeverWhole) {
  const std::filesystem::path folder = MakeTempFolder("tazel-budget");
  const std::string file = BmpFile(Pattern(1500, 1000, {0x3060C0, 0xC06030, 0x30C060}), {});
  ASSERT_GT(file.size(), 3 * PictureSource::kWindowBytes);
  const std::filesystem::path path = folder / "large.bmp";
  std::ofstream(path, std::ios::binary).write(file.data(), std::ssize(file));
  LoadBudget budget;
  const auto read = pictures::DecodePictureFile(text::FromUtf8(path.string()), 300, 300, budget);
  const auto held = pictures::DecodePicture(file, 300, 300);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(read && held);
  EXPECT_TRUE(read->raster.pixels == held->raster.pixels);
  EXPECT_LT(budget.PeakMemory(), file.size() / 2);
}

// A metafile is read record by record without its escapes, which no player plays: a rectangle
// beside escapes of 24 MB is held in a few kilobytes besides the window, with the records it
// plays, and reads as the same metafile as the whole file parsed in memory does.
TEST(LoadBudgetTest, AMetafileIsReadWithoutItsEscapes) {
  const std::filesystem::path folder = MakeTempFolder("tazel-budget");
  WmfWriter w;
  w.CreateBrush(0xFF0000).SelectObject(0);
  w.Record(0x0626, {0x000F, 1 << 14}, std::string(16 << 20, 'x'));
  w.Rectangle(10, 10, 90, 90);
  w.Record(0x0626, {0x000F, 1 << 14}, std::string(8 << 20, 'y'));
  const std::string file = w.Placeable(0, 0, 100, 100, 96);
  const std::filesystem::path path = folder / "escapes.wmf";
  std::ofstream(path, std::ios::binary).write(file.data(), std::ssize(file));
  LoadBudget budget;
  const auto read = pictures::DecodePictureFile(text::FromUtf8(path.string()), 0, 0, budget);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(read && read->kind == pictures::DecodedPicture::Kind::Metafile);
  EXPECT_LT(budget.PeakMemory(), PictureSource::kWindowBytes + 4096);
  const auto whole = pictures::ParseMetafile(file);
  ASSERT_TRUE(whole);
  EXPECT_EQ(read->metafile.width_twips, whole->width_twips);
  std::vector<std::pair<std::uint16_t, std::string_view>> played, kept;
  for (const auto& r : whole->records) {
    if (r.function != 0x0626) played.emplace_back(r.function, r.params);
  }
  for (const auto& r : read->metafile.records) kept.emplace_back(r.function, r.params);
  EXPECT_EQ(kept, played);
  // Cut inside the last escape, the file is refused as it is in memory.
  const std::string cut = file.substr(0, file.size() - 1000);
  PictureSource source(cut);
  EXPECT_FALSE(pictures::ParseMetafile(cut));
  EXPECT_FALSE(pictures::DecodePicture(source, 0, 0, budget));
}

// A reader that steps through a file a few bytes at a time (as the JPEG marker scan does)
// reads each part of it once, not a whole window again at every step.
TEST(LoadBudgetTest, SmallStepsReadEachWindowOnce) {
  struct CountingReader : platform::FileReader {
    std::string bytes;
    int* reads;
    std::uint64_t Size() const override { return bytes.size(); }
    std::optional<std::size_t> Read(std::uint64_t offset, char* buffer,
                                    std::size_t count) override {
      ++*reads;
      const std::size_t n = std::min<std::size_t>(count, bytes.size() - offset);
      bytes.copy(buffer, n, offset);
      return n;
    }
  };
  int reads = 0;
  auto reader = std::make_unique<CountingReader>();
  reader->bytes.assign(3 * PictureSource::kWindowBytes + 5, '\x7F');
  reader->reads = &reads;
  LoadBudget budget;
  PictureSource source(std::move(reader), budget);
  // Each step takes what the window holds from `at` and moves 100 bytes on.
  std::uint64_t at = 0;
  while (!source.From(at).empty()) at += 100;
  EXPECT_GE(at, 3 * PictureSource::kWindowBytes + 5);
  EXPECT_LE(reads, 5);
}

// Scans that would touch billions of blocks are refused from their headers, before libjpeg
// holds anything; the same kind of file at a small size is shown.
TEST(LoadBudgetTest, JpegsOfTooManyScansOverTheirBlocksAreRefusedBeforeDecoding) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const struct {
    const char* name;
    std::string file;
    bool shown;
  } cases[] = {
      {"65500², 60 scans of end-of-band runs", ScanHeavyJpeg(65500, false, 60), false},
      {"16384², a DC scan and 199 more", ScanHeavyJpeg(16384, true, 199), false},
      {"8192², a DC scan and 100 more", ScanHeavyJpeg(8192, true, 100), false},
      {"8192², a DC scan and 12 more", ScanHeavyJpeg(8192, true, 12), true},
  };
  for (const auto& c : cases) {
    PictureSource source(c.file);
    LoadBudget budget;
    const auto picture = pictures::DecodeJpeg(source, 1024, 768, budget);
    EXPECT_EQ(picture.has_value(), c.shown) << c.name;
    if (!c.shown) {
      EXPECT_EQ(budget.PeakMemory(), 0u) << c.name;
    }
  }
}

// libjpeg's memory and the coefficients held between scans count against the budget, which a
// picture needing more than it has is refused at.
TEST(LoadBudgetTest, JpegMemoryIsChargedAsItIsTaken) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const std::string progressive = ScanHeavyJpeg(4096, true, 1);
  const std::string baseline = PlainJpegFile(4096, 4096, 0x3060C0, {});
  for (const std::string* file : {&progressive, &baseline}) {
    const bool is_progressive = file == &progressive;
    PictureSource roomy_source(*file);
    LoadBudget roomy;
    EXPECT_TRUE(pictures::DecodeJpeg(roomy_source, 512, 512, roomy)) << is_progressive;
    EXPECT_GT(roomy.PeakMemory(), 0u);
    PictureSource tight_source(*file);
    LoadBudget tight(roomy.PeakMemory() - 1);
    EXPECT_FALSE(pictures::DecodeJpeg(tight_source, 512, 512, tight)) << is_progressive;
    EXPECT_LT(tight.PeakMemory(), roomy.PeakMemory());
  }
}

TEST(LoadBudgetTest, ACancelledLoadIsRefused) {
  const std::string file = BmpFile(Pattern(64, 64, {0x3060C0}), {});
  PictureSource source(file);
  LoadBudget budget;
  budget.Cancel();
  EXPECT_FALSE(pictures::DecodePicture(source, 0, 0, budget));
}

}  // namespace
}  // namespace tz::testing
