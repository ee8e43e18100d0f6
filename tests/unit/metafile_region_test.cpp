// The clip regions of the metafile device context, against a bitmap of the same pixels.
#include "platform/metafile/region.h"

#include <gtest/gtest.h>

#include <random>

namespace tz::testing {
namespace {

using metafile::PixelRect;
using metafile::Region;

constexpr int kSide = 40;

struct Pixels {
  bool at[kSide][kSide] = {};
  // Cut to the bitmap, since a rectangle may reach past it: one that starts at 39 can end at 54.
  void Fill(const PixelRect& r, bool value) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kSide); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, kSide); ++x) at[y][x] = value;
    }
  }
};

Pixels PixelsOf(const Region& region) {
  Pixels p;
  for (const PixelRect& r : region.Rects()) p.Fill(r, true);
  return p;
}

// Bands from the top, spans from the left within a band, nothing overlapping.
void ExpectBanded(const Region& region) {
  // Comparing neighbours is enough, since the order of each pair carries through the whole list.
  const auto& rects = region.Rects();
  for (std::size_t i = 1; i < rects.size(); ++i) {
    const PixelRect &a = rects[i - 1], &b = rects[i];
    // Rectangles with the same top form one band. Its spans need a gap between them, since
    // touching spans should have been joined, while one band may begin where the last ends.
    if (a.top == b.top) {
      EXPECT_EQ(a.bottom, b.bottom);
      EXPECT_LT(a.right, b.left) << "spans of a band apart and in order";
    } else {
      EXPECT_LE(a.bottom, b.top) << "bands in order, not overlapping";
    }
  }
}

void ExpectSame(const Region& region, const Pixels& expected, const char* what) {
  // The form is checked separately because the bitmap cannot show it: overlapping or unsorted
  // rectangles would fill the same pixels.
  ExpectBanded(region);
  const Pixels got = PixelsOf(region);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      ASSERT_EQ(got.at[y][x], expected.at[y][x]) << what << " at " << x << "," << y;
    }
  }
}

TEST(MetafileRegionTest, OperationsMatchTheirPixels) {
  // The fixed seed gives the same rectangles in every run, so a failure can be repeated.
  std::mt19937 random(7);
  auto rect = [&] {
    // Corners lie in 0 to 39 and sides are 1 to 15 long, so no rectangle is empty or starts
    // outside the bitmap.
    const int l = random() % kSide, t = random() % kSide;
    return PixelRect{l, t, l + 1 + static_cast<int>(random() % 15),
                     t + 1 + static_cast<int>(random() % 15)};
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<PixelRect> rects;
    Pixels expected;
    for (int i = 0, n = 1 + random() % 12; i < n; ++i) {
      rects.push_back(rect());
      expected.Fill(rects.back(), true);
    }
    const Region region = Region::Union(rects);
    ExpectSame(region, expected, "union");
    const PixelRect cut = rect();
    Pixels subtracted = expected;
    subtracted.Fill(cut, false);
    ExpectSame(region.Subtracted(cut), subtracted, "subtracted");
    // Starts all false, so a pixel is set only where the cut and the union meet. The cut never
    // starts below 0, so only its far edges need a limit.
    Pixels intersected;
    for (int y = cut.top; y < std::min(cut.bottom, kSide); ++y) {
      for (int x = cut.left; x < std::min(cut.right, kSide); ++x) {
        intersected.at[y][x] = expected.at[y][x];
      }
    }
    ExpectSame(region.Intersected(cut), intersected, "intersected");
  }
}

TEST(MetafileRegionTest, RowsOfTheSameSpansJoinIntoOneBand) {
  std::vector<PixelRect> rows;
  for (int y = 0; y < 1000; ++y) rows.push_back({2, y, 9, y + 1});
  const Region region = Region::Union(rows);
  ASSERT_EQ(region.Rects().size(), 1u);
  EXPECT_EQ(region.Rects()[0], (PixelRect{2, 0, 9, 1000}));
  EXPECT_EQ(region.Bounds(), (PixelRect{2, 0, 9, 1000}));
  EXPECT_EQ(region.Translated(-2, 5).Bounds(), (PixelRect{0, 5, 7, 1005}));
}

// One-pixel rectangles by the hundred thousand, overlapping many times over once mapped, are
// built in about linear work, and the work is known before.
TEST(MetafileRegionTest, ManyRectanglesCostNearlyLinearWork) {
  std::vector<PixelRect> rects;
  // The 500 rows of 700 fold onto 4, so 2800 pixels are covered 125 times each.
  for (int i = 0; i < 350000; ++i)
    rects.push_back({i % 700, (i / 700) % 4, i % 700 + 1, (i / 700) % 4 + 1});
  // Asked for first, because the rectangles are moved into Union below. The bound is 10.5 million,
  // where comparing every pair would take about 61 billion steps.
  const std::uint64_t work = Region::UnionWork(rects);
  EXPECT_LT(work, 30u * rects.size());
  const Region region = Region::Union(std::move(rects));
  EXPECT_EQ(region.Rects().size(), 1u);
  EXPECT_EQ(region.Bounds(), (PixelRect{0, 0, 700, 4}));
}

}  // namespace
}  // namespace tz::testing
