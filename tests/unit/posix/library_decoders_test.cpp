// The formats that Debian's libraries decode, on files their own producers write at test time
// (ImageMagick, cwebp, gif2webp, webpmux, heif-enc, tiffcp, tiffset): recognised by content
// whatever the name, their colours, transparency, natural and fitted sizes, orientation, first
// frame or page, and what is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/pictures/declared_size.h"
#include "platform/pictures/library_decoders.h"
#include "platform/pictures/picture_decoder.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;
using pictures::DecodedPicture;

constexpr std::uint32_t kTransparent = 0;
// Top left, top right, bottom left, bottom right; the last transparent where the format has
// transparency.
constexpr std::uint32_t kQuadrants[] = {0xFFE02010, 0xFF10E020, 0xFF2010E0, kTransparent};

bool Near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (const int shift : {0, 8, 16, 24}) {
    const int a = static_cast<int>((got >> shift) & 0xFF),
              b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

class LibraryDecodersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempFolder("tazel-formats");
    WritePam("quadrants.pam", 40, 30, {kQuadrants[0], kQuadrants[1], kQuadrants[2], kQuadrants[3]});
    WritePam("opaque.pam", 40, 30, {kQuadrants[0], kQuadrants[1], kQuadrants[2], 0xFFF0F0F0});
    WritePam("second.pam", 40, 30, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    Run("convert quadrants.pam PNG32:quadrants.png && convert opaque.pam PNG24:opaque.png");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A picture of four quadrants of `colours` (0xAARRGGBB, straight alpha) as a PAM file.
  void WritePam(const std::string& name, int width, int height,
                std::initializer_list<std::uint32_t> colours) {
    const std::vector<std::uint32_t> c(colours);
    std::string pam = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                      "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = c[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
        pam += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                static_cast<char>(p >> 24)};
      }
    }
    std::ofstream(dir_ / name, std::ios::binary) << pam;
  }

  void Run(const std::string& command) {
    const std::string line = "cd '" + dir_.string() + "' && (" + command + ") >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
  }

  std::optional<DecodedPicture> Decode(const std::string& name, int fit_width = 0,
                                       int fit_height = 0) {
    return pictures::DecodePictureFile(text::FromUtf8((dir_ / name).string()), fit_width,
                                       fit_height);
  }

  // The colours at the centres of the raster's four quadrants, premultiplied.
  static std::vector<std::uint32_t> Centres(const pictures::Raster& r) {
    return {r.At(r.width / 4, r.height / 4), r.At(3 * r.width / 4, r.height / 4),
            r.At(r.width / 4, 3 * r.height / 4), r.At(3 * r.width / 4, 3 * r.height / 4)};
  }

  static void ExpectQuadrants(const pictures::Raster& raster,
                              const std::vector<std::uint32_t>& want, int tolerance,
                              const std::string& what) {
    const auto got = Centres(raster);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(Near(got[i], want[i], tolerance))
          << what << ": quadrant " << i << " is " << std::hex << got[i] << ", not " << want[i];
    }
  }

  fs::path dir_;
};

// Each format from its producer, in a file named .jpg: shown at its natural size with its
// quadrants and its transparent one; fitted into 20 × 15, the same picture at half its size.
TEST_F(LibraryDecodersTest, EachFormatShowsItsPixelsAndTransparencyWhateverItsName) {
  const struct {
    const char* name;
    std::string make;  // writes picture.jpg
    bool (*built)();
    int tolerance;
    bool transparent;
  } cases[] = {
      {"PNG", "cp quadrants.png picture.jpg", pictures::PngDecoding, 0, true},
      {"GIF", "convert quadrants.pam gif:picture.jpg", pictures::GifDecoding, 0, true},
      {"lossless WebP", "cwebp -quiet -lossless quadrants.png -o picture.jpg",
       pictures::WebpDecoding, 0, true},
      {"lossy WebP", "cwebp -quiet -q 95 opaque.png -o picture.jpg", pictures::WebpDecoding, 24,
       false},
      {"HEIC", "heif-enc -q 95 quadrants.png -o picture.heic && mv picture.heic picture.jpg",
       pictures::HeifDecoding, 24, true},
      {"AVIF", "heif-enc -A -q 95 quadrants.png -o picture.avif && mv picture.avif picture.jpg",
       pictures::HeifDecoding, 24, true},
      {"TIFF", "convert quadrants.pam tiff:picture.jpg", pictures::TiffDecoding, 0, true},
      {"TIFF, LZW in strips of 4 rows",
       "tiffcp -c lzw -r 4 $(convert opaque.pam o.tif && echo o.tif) picture.jpg",
       pictures::TiffDecoding, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.built()) continue;
    Run("rm -f picture.jpg && " + c.make);
    std::vector<std::uint32_t> want(std::begin(kQuadrants), std::end(kQuadrants));
    if (!c.transparent) want[3] = 0xFFF0F0F0;
    const auto whole = Decode("picture.jpg");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->natural_width, 40);
    EXPECT_EQ(whole->natural_height, 30);
    ASSERT_EQ(whole->raster.width, 40);
    ASSERT_EQ(whole->raster.height, 30);
    ExpectQuadrants(whole->raster, want, c.tolerance, "whole");
    EXPECT_EQ(whole->has_alpha, c.transparent);
    const auto fitted = Decode("picture.jpg", 20, 15);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->natural_width, 40);
    EXPECT_EQ(fitted->raster.width, 20);
    EXPECT_EQ(fitted->raster.height, 15);
    ExpectQuadrants(fitted->raster, want, c.tolerance + 8, "fitted");
  }
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string BigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A TIFF block whose first directory holds only the orientation 6, little-endian.
const std::string kOrientation6("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                                26);

// The Exif orientation each format carries turns the picture: a quarter clockwise, so the
// stored top left quadrant shows at the top right and the natural size is 30 × 40.
TEST_F(LibraryDecodersTest, TheOrientationEachFormatCarriesTurnsThePicture) {
  std::ofstream(dir_ / "exif.bin", std::ios::binary) << std::string("Exif\0\0", 6) + kOrientation6;
  {
    // PNG: an eXIf chunk after the header chunk.
    std::ifstream in(dir_ / "opaque.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    const std::string chunk = "eXIf" + kOrientation6;
    png.insert(33, BigEndian32(static_cast<std::uint32_t>(kOrientation6.size())) + chunk +
                       BigEndian32(Crc32(chunk)));
    std::ofstream(dir_ / "turned.png", std::ios::binary) << png;
  }
  const struct {
    const char* name;
    std::string make;  // writes the file named
    std::string file;
    bool (*built)();
    int tolerance;
  } cases[] = {
      {"PNG", "true", "turned.png", pictures::PngDecoding, 0},
      {"WebP",
       "cwebp -quiet -q 95 opaque.png -o o.webp && webpmux -set exif exif.bin o.webp -o "
       "turned.webp",
       "turned.webp", pictures::WebpDecoding, 24},
      {"TIFF", "convert opaque.pam turned.tif && tiffset -s 274 6 turned.tif", "turned.tif",
       pictures::TiffDecoding, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.built()) continue;
    Run(c.make);
    for (const int fit : {0, 20}) {
      const auto picture = Decode(c.file, fit * 3 / 4, fit);
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->natural_width, 30);
      EXPECT_EQ(picture->natural_height, 40);
      EXPECT_EQ(picture->raster.width, fit ? 15 : 30);
      EXPECT_EQ(picture->raster.height, fit ? 20 : 40);
      ExpectQuadrants(picture->raster, {kQuadrants[2], kQuadrants[0], 0xFFF0F0F0, kQuadrants[1]},
                      c.tolerance + (fit ? 8 : 0), fit ? "fitted" : "whole");
    }
  }
}

// Of an animation, the first frame; of a TIFF of several pages, the first page.
TEST_F(LibraryDecodersTest, TheFirstFrameOrPage) {
  const struct {
    const char* name;
    std::string make;  // writes picture
    bool (*built)();
  } cases[] = {
      {"animated GIF", "convert -delay 10 opaque.pam second.pam gif:picture",
       pictures::GifDecoding},
      {"animated WebP",
       "convert -delay 10 opaque.pam second.pam a.gif && gif2webp -quiet a.gif -o picture",
       pictures::WebpDecoding},
      {"TIFF of two pages",
       "convert opaque.pam a.tif && convert second.pam b.tif && tiffcp a.tif b.tif picture",
       pictures::TiffDecoding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.built()) continue;
    Run("rm -f picture && " + c.make);
    const auto picture = Decode("picture");
    ASSERT_TRUE(picture);
    ExpectQuadrants(picture->raster, {kQuadrants[0], kQuadrants[1], kQuadrants[2], 0xFFF0F0F0}, 0,
                    "the first");
  }
}

// Files of each kind cut short, damaged, or declaring more pixels than the budget allows are
// refused (or shown from what they hold) without reading out of bounds or allocating the
// declared size; the sanitizer build watches.
TEST_F(LibraryDecodersTest, DamagedAndOversizedFilesAreRefusedWithinBounds) {
  Run("convert opaque.pam gif:o.gif && cwebp -quiet -q 90 opaque.png -o o.webp && "
      "cwebp -quiet -lossless opaque.png -o l.webp && heif-enc -q 90 opaque.png -o o.heic && "
      "heif-enc -A -q 90 opaque.png -o o.avif && convert opaque.pam o.tif");
  for (const char* name :
       {"opaque.png", "o.gif", "o.webp", "l.webp", "o.heic", "o.avif", "o.tif"}) {
    SCOPED_TRACE(name);
    std::ifstream in(dir_ / name, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(pictures::DecodePicture(file, 0, 0)) << "the whole file";
    for (std::size_t size = 0; size < file.size(); size += 1 + file.size() / 40) {
      (void)pictures::DecodePicture(file.substr(0, size), 1024, 768);
    }
    for (std::size_t at = 0; at < file.size(); at += 1 + file.size() / 60) {
      std::string damaged = file;
      damaged[at] = static_cast<char>(~damaged[at]);
      (void)pictures::DecodePicture(damaged, 1024, 768);
    }
  }
  // A PNG header declaring 100000 × 100000 pixels.
  std::ifstream in(dir_ / "opaque.png", std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), {});
  png.replace(16, 8, BigEndian32(100000) + BigEndian32(100000));
  png.replace(29, 4, BigEndian32(Crc32(png.substr(12, 17))));
  EXPECT_FALSE(pictures::DecodePicture(png, 1024, 768));
}

std::string LittleEndian(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// A picture is checked from the size its first bytes declare, before its file is read whole: a
// declared size whose pixels the budget cannot take refuses a file of 8 MB with less than that
// read. The size declared is the one each library reads.
TEST_F(LibraryDecodersTest, ADeclaredSizeBeyondTheBudgetIsRefusedBeforeTheFileIsRead) {
  if (!pictures::PngDecoding() || !pictures::GifDecoding() || !pictures::WebpDecoding()) {
    GTEST_SKIP() << "built without a library";
  }
  Run("convert opaque.pam gif:o.gif && cwebp -quiet -q 90 opaque.png -o o.webp && "
      "cwebp -quiet -lossless opaque.png -o l.webp && cwebp -quiet -q 90 quadrants.png -o a.webp");
  const struct {
    const char* name;
    std::size_t at;     // where the size is declared: none for a kind only read here
    std::string large;  // 30000 × 30000 there
  } cases[] = {
      {"opaque.png", 16, BigEndian32(30000) + BigEndian32(30000)},
      {"o.gif", 6, LittleEndian(30000, 2) + LittleEndian(30000, 2)},
      {"a.webp", 24, LittleEndian(29999, 3) + LittleEndian(29999, 3)},  // VP8X
      {"o.webp", 0, {}},                                                // VP8
      {"l.webp", 0, {}},                                                // VP8L
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ifstream in(dir_ / c.name, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(pictures::DeclaredSize(file.substr(0, pictures::kDeclaredSizeBytes)),
              (pictures::Size{40, 30}));
    if (c.at == 0) continue;
    file.replace(c.at, c.large.size(), c.large);
    file.resize(8 << 20);
    std::ofstream(dir_ / "large", std::ios::binary) << file;
    pictures::LoadBudget budget;
    EXPECT_FALSE(
        pictures::DecodePictureFile(text::FromUtf8((dir_ / "large").string()), 1024, 768, budget));
    EXPECT_LT(budget.PeakMemory(), file.size() / 2) << "refused before it was read whole";
  }
}

// Each decode charges the load's budget: a budget smaller than its pixels, or with too little
// work left, refuses it; one that takes it holds at least the pixels at its peak.
TEST_F(LibraryDecodersTest, EachFormatChargesTheLoadsBudget) {
  Run("convert -size 400x300 xc:#336699 big.png && convert big.png big.gif && "
      "cwebp -quiet -q 80 big.png -o big.webp && heif-enc -q 50 big.png -o big.heic && "
      "convert big.png big.tif");
  for (const char* name : {"big.png", "big.gif", "big.webp", "big.heic", "big.tif"}) {
    SCOPED_TRACE(name);
    const Text path = text::FromUtf8((dir_ / name).string());
    pictures::LoadBudget enough;
    ASSERT_TRUE(pictures::DecodePictureFile(path, 0, 0, enough));
    EXPECT_GE(enough.PeakMemory(), std::uint64_t{400} * 300 * 4);
    EXPECT_GT(enough.WorkSpent(), 0u);
    EXPECT_EQ(enough.MemoryHeld(), 0u) << "all given back";
    pictures::LoadBudget little_memory(400 * 300 * 2);
    EXPECT_FALSE(pictures::DecodePictureFile(path, 0, 0, little_memory));
    pictures::LoadBudget little_work(pictures::kPictureMemoryBudget, 1000);
    EXPECT_FALSE(pictures::DecodePictureFile(path, 0, 0, little_work));
  }
}

}  // namespace
}  // namespace tz::testing
