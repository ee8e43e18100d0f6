// The start's first picture decoded ahead on a worker thread, and handed over only for the
// request it was decoded for.
#include "platform/qt/picture_prefetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picture_files.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

using pictures::Size;
using qt::PicturePrefetch;

// Writes one good bitmap and one broken one to a temporary folder for each test, which then builds
// its own prefetch on a path and a fit and asks Take for a picture.
class PicturePrefetchTest : public ::testing::Test {
 protected:
  PicturePrefetchTest() {
    const std::string bmp = BmpFile(Pattern(40, 30, {0xFF0000, 0x00FF00}), {});
    std::ofstream(file_, std::ios::binary).write(bmp.data(), std::ssize(bmp));
    std::ofstream(broken_, std::ios::binary) << "BM not a bitmap";
  }
  ~PicturePrefetchTest() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The size is captured by value, so the callable stays valid after this call returns; nullopt
  // plays a worker that knows no screen.
  static std::function<std::optional<Size>()> Bound(std::optional<Size> size) {
    return [size] { return size; };
  }

  // Declared first: the paths below are initialised from it, in this order, before the
  // constructor's body writes the files.
  std::filesystem::path folder_ = MakeTempFolder("tazel-prefetch");
  std::filesystem::path file_ = folder_ / "picture.bmp";
  std::filesystem::path broken_ = folder_ / "broken.bmp";
  Text path_ = text::FromUtf8(file_.string());
};

TEST_F(PicturePrefetchTest, HandsOverThePictureDecodedForTheSameFileAndFit) {
  PicturePrefetch prefetch(path_, Bound(Size{20, 20}));
  std::optional<pictures::DecodedPicture> picture;
  ASSERT_TRUE(prefetch.Take(path_, {20, 20}, picture));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->natural_width, 40);
  EXPECT_EQ(picture->raster.width, 20);
  // 40 x 30 fitted into 20 x 20 is halved to 20 x 15, while the natural width stays 40.
  EXPECT_EQ(picture->raster.height, 15);
}

TEST_F(PicturePrefetchTest, ServesNoOtherRequest) {
  struct Case {
    const char* what;
    std::optional<Size> worker_fit;
    Text asked_path;
    Size asked_fit;
  };
  // Each case departs from a matching request in one respect only, so that respect alone must make
  // Take refuse.
  const Case cases[] = {
      {"another fit", Size{20, 20}, path_, {30, 30}},
      {"another file", Size{20, 20}, path_ + u"x", {20, 20}},
      {"no screen known to the worker", std::nullopt, path_, {20, 20}},
  };
  for (const Case& c : cases) {
    PicturePrefetch prefetch(path_, Bound(c.worker_fit));
    std::optional<pictures::DecodedPicture> picture;
    EXPECT_FALSE(prefetch.Take(c.asked_path, c.asked_fit, picture)) << c.what;
    EXPECT_FALSE(picture) << c.what;
  }
}

TEST_F(PicturePrefetchTest, AFileThatCannotBeDecodedIsServedEmpty) {
  const Text broken = text::FromUtf8(broken_.string());
  PicturePrefetch prefetch(broken, Bound(Size{20, 20}));
  // Starts out filled, so the last check proves that Take emptied it; true here means the request
  // matched, not that a picture exists.
  std::optional<pictures::DecodedPicture> picture = pictures::DecodedPicture{};
  EXPECT_TRUE(prefetch.Take(broken, {20, 20}, picture));
  EXPECT_FALSE(picture) << "decoded once, refused once";
}

}  // namespace
}  // namespace tz::testing
