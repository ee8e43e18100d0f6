// The formats that the system's imaging component decodes on Windows, on files their own
// producers wrote (make_codec_fixtures.py, run before the suite; TAZEL_CODEC_FIXTURES names
// the folder): recognised by content whatever the name, their colours, transparency, natural
// and fitted sizes, orientation, first frame or page, budget, and what is refused. WebP, HEIC and
// AVIF are decoded where the system has their codecs, and refused, not crashed on, where not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/pictures/library_decoders.h"
#include "platform/pictures/picture_decoder.h"

namespace tz::testing {
namespace {

using pictures::DecodedPicture;

// Top left, top right, bottom left, bottom right, premultiplied; the last transparent where the
// format has transparency.
constexpr std::uint32_t kQuadrants[] = {0xFFE02010, 0xFF10E020, 0xFF2010E0, 0};
constexpr std::uint32_t kLight = 0xFFF0F0F0;

class SystemCodecsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("TAZEL_CODEC_FIXTURES");
    if (folder == nullptr) GTEST_SKIP() << "TAZEL_CODEC_FIXTURES names no fixture folder";
    folder_ = std::string(folder) + "\\";
  }

  Text Path(const std::string& name) const { return text::FromUtf8(folder_ + name); }

  std::string Bytes(const std::string& name) const {
    std::ifstream in(folder_ + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::optional<DecodedPicture> Decode(const std::string& name, int fit_width = 0,
                                       int fit_height = 0) const {
    return pictures::DecodePictureFile(Path(name), fit_width, fit_height);
  }

  static void ExpectQuadrants(const pictures::Raster& r, const std::vector<std::uint32_t>& want,
                              const std::string& what) {
    const std::uint32_t got[] = {
        r.At(r.width / 4, r.height / 4), r.At(3 * r.width / 4, r.height / 4),
        r.At(r.width / 4, 3 * r.height / 4), r.At(3 * r.width / 4, 3 * r.height / 4)};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i], want[i]) << what << ": quadrant " << i << std::hex;
    }
  }

  std::string folder_;
};

// Each format in a file named .jpg: at its natural size with its quadrants and its transparent
// one; fitted into 20 × 15, the same picture at half its size.
TEST_F(SystemCodecsTest, EachFormatShowsItsPixelsAndTransparencyWhateverItsName) {
  const struct {
    const char* name;
    bool (*decoded)();
    bool transparent;
  } cases[] = {
      {"png.jpg", pictures::PngDecoding, true},   {"gif.jpg", pictures::GifDecoding, true},
      {"tiff.jpg", pictures::TiffDecoding, true}, {"tiff-lzw.jpg", pictures::TiffDecoding, false},
      {"webp.jpg", pictures::WebpDecoding, true}, {"heic.jpg", pictures::HeifDecoding, true},
      {"avif.jpg", pictures::HeifDecoding, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto whole = Decode(c.name);
    if (!c.decoded()) {
      EXPECT_FALSE(whole) << "refused without the system's codec";
      continue;
    }
    ASSERT_TRUE(whole);
    std::vector<std::uint32_t> want(std::begin(kQuadrants), std::end(kQuadrants));
    if (!c.transparent) want[3] = kLight;
    EXPECT_EQ(whole->natural_width, 40);
    EXPECT_EQ(whole->natural_height, 30);
    ASSERT_EQ(whole->raster.width, 40);
    ASSERT_EQ(whole->raster.height, 30);
    ExpectQuadrants(whole->raster, want, "whole");
    EXPECT_EQ(whole->has_alpha, c.transparent);
    const auto fitted = Decode(c.name, 20, 15);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->natural_width, 40);
    EXPECT_EQ(fitted->raster.width, 20);
    EXPECT_EQ(fitted->raster.height, 15);
    ExpectQuadrants(fitted->raster, want, "fitted");
  }
}

// An Exif orientation 6 turns the picture a quarter clockwise: the stored top left quadrant
// shows at the top right and the natural size is 30 × 40. Of an animation, the first frame; of
// a TIFF of two pages, the first page.
TEST_F(SystemCodecsTest, OrientationFirstFrameAndFirstPage) {
  for (const char* name : {"turned.png", "turned.tif"}) {
    SCOPED_TRACE(name);
    const auto picture = Decode(name);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->natural_width, 30);
    EXPECT_EQ(picture->natural_height, 40);
    ExpectQuadrants(picture->raster, {kQuadrants[2], kQuadrants[0], kLight, kQuadrants[1]},
                    "turned");
  }
  for (const char* name : {"animated.gif", "pages.tif"}) {
    SCOPED_TRACE(name);
    const auto picture = Decode(name);
    ASSERT_TRUE(picture);
    ExpectQuadrants(picture->raster, {kQuadrants[0], kQuadrants[1], kQuadrants[2], kLight},
                    "the first");
  }
}

// Files cut short or damaged are refused or shown from what they hold, without a crash; a PNG
// declaring 100000 × 100000 pixels is refused before the codec decodes it.
TEST_F(SystemCodecsTest, DamagedAndOversizedFilesAreRefused) {
  for (const char* name : {"opaque.png", "gif.jpg", "tiff.jpg", "webp.jpg", "heic.jpg"}) {
    SCOPED_TRACE(name);
    const std::string file = Bytes(name);
    ASSERT_FALSE(file.empty());
    for (std::size_t size = 0; size < file.size(); size += 1 + file.size() / 20) {
      (void)pictures::DecodePicture(file.substr(0, size), 1024, 768);
    }
    for (std::size_t at = 0; at < file.size(); at += 1 + file.size() / 30) {
      std::string damaged = file;
      damaged[at] = static_cast<char>(~damaged[at]);
      (void)pictures::DecodePicture(damaged, 1024, 768);
    }
  }
  pictures::LoadBudget budget;
  EXPECT_FALSE(pictures::DecodePictureFile(Path("huge.png"), 1024, 768, budget));
  EXPECT_LT(budget.PeakMemory(), std::uint64_t{1} << 20) << "nothing of its declared size held";
}

// Each decode charges the load's budget: one smaller than its pixels, or with too little work
// left, refuses it; one that takes it holds at least the pixels at its peak and gives all back.
TEST_F(SystemCodecsTest, EachFormatChargesTheLoadsBudget) {
  for (const char* name : {"big.png", "big.gif", "big.tif"}) {
    SCOPED_TRACE(name);
    pictures::LoadBudget enough;
    ASSERT_TRUE(pictures::DecodePictureFile(Path(name), 0, 0, enough));
    EXPECT_GE(enough.PeakMemory(), std::uint64_t{400} * 300 * 4);
    EXPECT_GT(enough.WorkSpent(), 0u);
    EXPECT_EQ(enough.MemoryHeld(), 0u);
    pictures::LoadBudget little_memory(400 * 300 * 2);
    EXPECT_FALSE(pictures::DecodePictureFile(Path(name), 0, 0, little_memory));
    pictures::LoadBudget little_work(pictures::kPictureMemoryBudget, 1000);
    EXPECT_FALSE(pictures::DecodePictureFile(Path(name), 0, 0, little_work));
  }
}

}  // namespace
}  // namespace tz::testing
