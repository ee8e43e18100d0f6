// A progressive JPEG decodes to exactly the pixels of the baseline JPEG of the same picture and
// quality (both hold the same coefficients), whole and at every smaller scale, however its
// coefficients are held between the scans.
#include <gtest/gtest.h>

#include <cstdint>

#include "picture_files.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/picture_decoder.h"

namespace tz::testing {
namespace {

// Noise, so that most coefficients are not zero, on a size that leaves part blocks at the
// right and bottom edges.
PixelGrid Noise(int width, int height) {
  PixelGrid grid{width, height, {}};
  std::uint32_t state = 12345;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1103515245u + 12345u;
    grid.rgb.push_back((state >> 8) & 0xFFFFFF);
  }
  return grid;
}

TEST(ProgressiveJpegTest, DecodesToTheBaselinePixelsAtEveryScale) {
  if (!pictures::JpegDecoding()) GTEST_SKIP() << "built without libjpeg";
  const PixelGrid pixels = Noise(203, 141);
  const std::string baseline = JpegFile(pixels, {.quality = 90});
  const std::string progressive = JpegFile(pixels, {.progressive = true, .quality = 90});
  // No bound, then bounds that pick a half, a quarter and an eighth scale and shrink after it.
  for (const auto& [fit_width, fit_height] : {std::pair{0, 0}, {101, 80}, {60, 60}, {20, 20}}) {
    const auto expected = pictures::DecodePicture(baseline, fit_width, fit_height);
    const auto decoded = pictures::DecodePicture(progressive, fit_width, fit_height);
    ASSERT_TRUE(expected && decoded) << fit_width;
    EXPECT_EQ(decoded->raster.width, expected->raster.width) << fit_width;
    EXPECT_EQ(decoded->raster.height, expected->raster.height) << fit_width;
    EXPECT_TRUE(decoded->raster.pixels == expected->raster.pixels) << "bound " << fit_width;
  }
}

}  // namespace
}  // namespace tz::testing
