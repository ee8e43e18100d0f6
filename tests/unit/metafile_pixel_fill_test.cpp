// Polygons filled by the device's pixel rules: corners rounded, a pixel filled when its centre
// lies inside.
#include "platform/metafile/pixel_fill.h"

#include <gtest/gtest.h>

namespace tz::testing {
namespace {

using metafile::FillSpans;
using metafile::PixelRect;
using metafile::Point;

std::vector<Point> Box(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

int Pixels(const std::vector<metafile::PixelSpan>& spans) {
  int count = 0;
  for (const auto& s : spans) count += s.right - s.left;
  return count;
}

// Strips thinner than a pixel that share their edges cover each pixel exactly once.
TEST(PixelFillTest, AdjacentThinStripsShareNoPixelAndLeaveNone) {
  const PixelRect image{0, 0, 7, 9};
  std::vector<int> owners(9, 0);
  for (int i = 0; i < 30; ++i) {
    for (const auto& s : FillSpans({Box(-1, i * 0.3, 8, (i + 1) * 0.3)}, false, image)) {
      EXPECT_EQ(s.left, 0);
      EXPECT_EQ(s.right, 7);
      ++owners[s.y];
    }
  }
  EXPECT_EQ(owners, std::vector<int>(9, 1));
}

TEST(PixelFillTest, RoundedCornersAndFillRules) {
  const PixelRect image{0, 0, 20, 20};
  // Rounded to 2..5 by 1..4: 3 x 3 pixels.
  EXPECT_EQ(Pixels(FillSpans({Box(1.6, 0.7, 4.6, 3.6)}, false, image)), 9);
  // Cut to the bounds.
  EXPECT_EQ(Pixels(FillSpans({Box(-5, -5, 3, 2)}, false, image)), 6);
  // A box inside another, the same way round: a hole by the alternate rule, filled by winding.
  const std::vector<std::vector<Point>> nested{Box(0, 0, 10, 10), Box(2, 2, 8, 8)};
  EXPECT_EQ(Pixels(FillSpans(nested, false, image)), 100 - 36);
  EXPECT_EQ(Pixels(FillSpans(nested, true, image)), 100);
  // A triangle: a pixel of row y is inside when its centre is left of the slanted side at the
  // row's centre, so row 0 has none.
  const auto triangle = FillSpans({{{0, 0}, {4, 4}, {0, 4}}}, false, image);
  ASSERT_EQ(triangle.size(), 3u);
  for (int y = 1; y < 4; ++y) EXPECT_EQ(triangle[y - 1].right, y) << y;
}

}  // namespace
}  // namespace tz::testing
