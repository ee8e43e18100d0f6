// Pictures larger than the screen: the size they are held at agrees with the frame's own fit,
// and the shrink makes each pixel the average of what it covers.
#include "platform/pictures/shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace tz::testing {
namespace {

using pictures::Raster;
using pictures::Shrink;
using pictures::Size;

TEST(FittedSizeTest, KeepsAPixelEachWayAndNeedsABound) {
  EXPECT_EQ(pictures::FittedSize(9000, 1, 1024, 768), (Size{1024, 1})) << "never 0 pixels";
  EXPECT_EQ(pictures::FittedSize(6000, 4000, 0, 0), (Size{6000, 4000})) << "no bound";
}

Raster Random(int width, int height, std::uint32_t seed) {
  std::mt19937 random(seed);
  Raster raster{width, height, {}};
  for (int i = 0; i < width * height; ++i) raster.pixels.push_back(random());
  return raster;
}

// Byte `c` of each pixel of the result, worked out in floating point: the mean over the area
// the pixel covers, larger pixels counted by the part of them inside it.
double Expected(const Raster& from, Size to, int x, int y, int c) {
  const double sx = static_cast<double>(from.width) / to.width;
  const double sy = static_cast<double>(from.height) / to.height;
  double sum = 0;
  for (int v = static_cast<int>(y * sy); v < std::min<double>(from.height, (y + 1) * sy); ++v) {
    const double wy = std::min(v + 1.0, (y + 1) * sy) - std::max<double>(v, y * sy);
    for (int u = static_cast<int>(x * sx); u < std::min<double>(from.width, (x + 1) * sx); ++u) {
      const double wx = std::min(u + 1.0, (x + 1) * sx) - std::max<double>(u, x * sx);
      sum += wx * wy * ((from.At(u, v) >> (8 * c)) & 0xFF);
    }
  }
  return sum / (sx * sy);
}

TEST(ShrinkTest, EachByteIsTheMeanOfTheAreaItCovers) {
  const struct {
    Size from, to;
  } cases[] = {
      {{4, 4}, {2, 2}},                         // whole blocks
      {{3, 1}, {2, 1}},                         // the middle pixel shared half and half
      {{1, 3}, {1, 2}},                         // the same down a column
      {{37, 23}, {16, 9}},                      // shares of every size
      {{120, 80}, {82, 55}},                    // 1500 × 1000 to 1024 × 683, smaller
      {{25, 7}, {24, 7}},                       // one direction only
      {{9, 9}, {1, 1}},      {{6, 6}, {6, 6}},  // unchanged
  };
  for (const auto& c : cases) {
    const Raster from = Random(c.from.width, c.from.height, 11);
    const Raster to = Shrink(from, c.to);
    ASSERT_EQ(to.width, c.to.width);
    ASSERT_EQ(to.height, c.to.height);
    for (int y = 0; y < c.to.height; ++y) {
      for (int x = 0; x < c.to.width; ++x) {
        for (int byte = 0; byte < 4; ++byte) {
          const double expected = Expected(from, c.to, x, y, byte);
          const int got = static_cast<int>((to.At(x, y) >> (8 * byte)) & 0xFF);
          ASSERT_LE(std::abs(got - expected), 0.55)
              << c.from.width << "x" << c.from.height << " to " << c.to.width << "x" << c.to.height
              << " at " << x << "," << y << " byte " << byte;
        }
      }
    }
  }
}

// A plain picture stays exactly its colour, opaque included, at sizes whose shares all round.
TEST(ShrinkTest, PlainColourStaysExact) {
  for (const auto& [from, to] : {std::pair<Size, Size>{{1920, 1080}, {1024, 576}},
                                 {{1500, 1000}, {1024, 683}},
                                 {{7001, 13}, {1024, 2}}}) {
    const Raster shrunk =
        Shrink(Raster{from.width, from.height,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(from.width) * from.height,
                                                 0xFF336699u)},
               to);
    EXPECT_EQ(std::count(shrunk.pixels.begin(), shrunk.pixels.end(), 0xFF336699u),
              to.width * to.height)
        << from.width << " x " << from.height;
  }
}

}  // namespace
}  // namespace tz::testing
