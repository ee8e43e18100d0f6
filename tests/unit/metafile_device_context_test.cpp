// The metafile device context without a toolkit: objects, saved states, mapping, clipping and
// the account of work and memory.
#include "platform/metafile/device_context.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>

namespace tz::testing {
namespace {

using namespace metafile;
using pictures::MetafileRecord;

// Records whose parameter bytes it keeps.
class Records {
 public:
  // Each word goes in low byte first and is masked to 16 bits, so 0x0300 becomes the bytes 00 03
  // and -100 becomes 9C FF. The tail follows unchanged.
  MetafileRecord Make(std::uint16_t function, std::initializer_list<int> words,
                      std::string_view tail = {}) {
    std::string& bytes = kept_.emplace_back();
    for (const int w : words) {
      bytes.push_back(static_cast<char>(w & 0xFF));
      bytes.push_back(static_cast<char>((w >> 8) & 0xFF));
    }
    bytes += tail;
    return {function, bytes};
  }

 private:
  // A deque keeps references to earlier strings valid as it grows, where a vector could move short
  // strings and the bytes stored inside them.
  std::deque<std::string> kept_;
};

// A region record's bytes: its scans, each (top, bottom, x pairs).
std::string RegionBytes(std::initializer_list<std::tuple<int, int, std::vector<int>>> scans) {
  std::string scan_bytes;
  auto word = [](std::string& s, int w) {
    s.push_back(static_cast<char>(w & 0xFF));
    s.push_back(static_cast<char>((w >> 8) & 0xFF));
  };
  for (const auto& [top, bottom, xs] : scans) {
    // The count is of x values, not of pairs, and stands both before and after them: the scan (0,
    // 100, {0, 100, 200, 300}) becomes the words 4, 0, 100, 0, 100, 200, 300, 4.
    word(scan_bytes, static_cast<int>(xs.size()));
    word(scan_bytes, top);
    word(scan_bytes, bottom);
    for (const int x : xs) word(scan_bytes, x);
    word(scan_bytes, static_cast<int>(xs.size()));
  }
  std::string head;
  // The sixth of these 11 words is the number of scans; without scans the head is the whole
  // result.
  for (const int w : {0, 6, 0, 0, 0, static_cast<int>(scans.size()), 0, 0, 0, 0, 0}) word(head, w);
  return head + scan_bytes;
}

// Each test plays its records into a fresh context that maps a frame of 1000 by 500 units onto 200
// by 100 pixels, so 5 units make a pixel both ways until a record changes the window.
class DeviceContextTest : public ::testing::Test {
 protected:
  DeviceContextTest() {
    frame_.right = 1000;
    frame_.bottom = 500;
    frame_.object_count = 4;
  }
  DeviceContext& Dc() { return *dc_; }
  // A failed ASSERT leaves only this helper, so the test itself goes on to its next line.
  void Play(std::uint16_t function, std::initializer_list<int> words, std::string_view tail = {}) {
    ASSERT_TRUE(dc_->Apply(records_.Make(function, words, tail))) << function;
  }

  pictures::Metafile frame_;
  pictures::LoadBudget budget_{1 << 20};
  std::unique_ptr<DeviceContext> dc_ = nullptr;
  Records records_;

  void SetUp() override { dc_ = std::make_unique<DeviceContext>(frame_, 200, 100, budget_); }
};

TEST_F(DeviceContextTest, WindowMapsOntoTheImage) {
  EXPECT_EQ(Dc().ToPixels(0, 0, 1000, 500), (PixelRect{0, 0, 200, 100}));
  Play(pictures::META_SETWINDOWORG, {100, 500});  // y, x
  Play(pictures::META_SETWINDOWEXT, {100, 100});
  // The window now gives 200 / 100 = 2 pixels a unit across and 100 / 100 = 1 down, so the corner
  // (550, 150) lies 50 * 2 = 100 and 50 * 1 = 50 pixels from the origin.
  EXPECT_EQ(Dc().ToPixels(500, 100, 550, 150), (PixelRect{0, 0, 100, 50}));
  Play(pictures::META_OFFSETWINDOWORG, {-100, -500});
  // Halves both extents to 50, which gives 200 / 50 = 4 pixels a unit across and 100 / 50 = 2
  // down.
  Play(pictures::META_SCALEWINDOWEXT, {2, 1, 2, 1});  // y denominator, numerator; then x
  EXPECT_DOUBLE_EQ(Dc().ScaleX(), 4.0);
  EXPECT_DOUBLE_EQ(Dc().ScaleY(), 2.0);
  Play(pictures::META_SETMAPMODE, {MM_ISOTROPIC});
  EXPECT_DOUBLE_EQ(Dc().ScaleX(), 2.0) << "square units: the smaller scale for both";
  EXPECT_DOUBLE_EQ(Dc().ScaleY(), 2.0);
}

TEST_F(DeviceContextTest, ObjectsTakeTheLowestFreePlaceAndAreSelected) {
  Play(pictures::META_CREATEPENINDIRECT, {PS_DASH, 3, 0, 0x00FF, 0});                     // 0
  // Subtracting 0x10000 leaves the low 16 bits as they are. Red is the colour's lowest byte, so
  // 0x0000FF00 is green.
  Play(pictures::META_CREATEBRUSHINDIRECT, {BS_HATCHED, 0xFF00 - 0x10000, 0, HS_CROSS});  // 1
  Play(pictures::META_CREATEPALETTE, {0x300, 2},
       std::string("\x11\x22\x33\0\x44\x55\x66\0", 8));  // 2
  Play(pictures::META_DELETEOBJECT, {0});
  // The colour's low word comes first, so the two words join to 0x01000001, whose top byte marks a
  // palette index.
  Play(pictures::META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x0001, 0x0100, 0});  // palette entry 1, at 0
  Play(pictures::META_SELECTOBJECT, {0});
  EXPECT_EQ(Dc().State().brush.colour, 0xFF010000u) << "no palette selected: its low bytes";
  ASSERT_NE(Dc().ObjectAt<BrushObject>(0), nullptr) << "the freed place taken again";
  Play(pictures::META_SELECTPALETTE, {2});
  EXPECT_EQ(Dc().Colour(0x01000001), 0xFF445566u);
  EXPECT_EQ(Dc().Colour(0x01000007), 0xFF070000u) << "past the palette: its low bytes";
  Play(pictures::META_SELECTOBJECT, {1});
  EXPECT_EQ(Dc().State().brush.style, BS_HATCHED);
  EXPECT_EQ(Dc().State().brush.colour, 0xFF00FF00u);
  EXPECT_EQ(Dc().State().brush.hatch, HS_CROSS);
  Play(pictures::META_SELECTOBJECT, {3});  // nothing there
  EXPECT_EQ(Dc().State().brush.style, BS_HATCHED);
}

TEST_F(DeviceContextTest, SavedStatesComeBackRelativelyOrByNumber) {
  Play(pictures::META_SETROP2, {R2_XORPEN});
  Play(pictures::META_SAVEDC, {});  // 1: XOR, the whole frame
  Play(pictures::META_SETWINDOWEXT, {50, 100});
  Play(pictures::META_INTERSECTCLIPRECT, {50, 50, 0, 0});
  Play(pictures::META_SAVEDC, {});  // 2: the small window, clipped
  Play(pictures::META_SETROP2, {R2_COPYPEN});
  // A negative number counts back from the newest save: -1 brings back save 2 and drops it, so one
  // is left.
  Play(pictures::META_RESTOREDC, {-1});
  EXPECT_EQ(Dc().State().rop2, R2_XORPEN);
  ASSERT_NE(Dc().Clip(), nullptr);
  // Save 2 has a window 100 wide and 50 high, so the clip's 50 units are 50 * 200 / 100 = 100
  // pixels across and 50 * 100 / 50 = 100 down.
  EXPECT_EQ(Dc().Clip()->Bounds(), (PixelRect{0, 0, 100, 100}));
  EXPECT_EQ(Dc().SavedStates(), 1u);
  const std::uint64_t memory = Dc().Account().MemoryLeft();
  Play(pictures::META_RESTOREDC, {1});
  EXPECT_EQ(Dc().Clip(), nullptr);
  EXPECT_EQ(Dc().ToPixels(0, 0, 1000, 500), (PixelRect{0, 0, 200, 100}));
  EXPECT_EQ(Dc().SavedStates(), 0u);
  EXPECT_GT(Dc().Account().MemoryLeft(), memory) << "the saved state and the clip given back";
  Play(pictures::META_RESTOREDC, {1});  // none saved: nothing happens
  // Play asserts that Apply succeeds, so a save past the limit is ignored without ending the
  // playing.
  for (std::size_t i = 0; i < kMaxSavedStates + 10; ++i) Play(pictures::META_SAVEDC, {});
  EXPECT_EQ(Dc().SavedStates(), kMaxSavedStates);
}

TEST_F(DeviceContextTest, ClipRectanglesAndRegions) {
  // The words run bottom, right, top, left. At 5 units a pixel, 500 is pixel 100, so columns 100
  // to 200 remain.
  Play(pictures::META_EXCLUDECLIPRECT, {500, 500, 0, 0});  // the left half, logical units
  ASSERT_NE(Dc().Clip(), nullptr);
  EXPECT_EQ(Dc().Clip()->Bounds(), (PixelRect{100, 0, 200, 100}));
  Play(pictures::META_OFFSETCLIPRGN, {0, -250});
  EXPECT_EQ(Dc().Clip()->Bounds(), (PixelRect{50, 0, 150, 100}));
  Play(pictures::META_CREATEREGION, {},
       RegionBytes({{0, 100, {0, 100, 200, 300}}, {100, 250, {0, 500}}}));
  const auto* region = Dc().ObjectAt<RegionObject>(0);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->rect_count, 3u);
  Play(pictures::META_SELECTCLIPREGION, {0});
  ASSERT_NE(Dc().Clip(), nullptr);
  // Region units are divided by 5 as well: x 200 to 300 becomes 40 to 60, and the scan from 100 to
  // 250 becomes rows 20 to 50.
  EXPECT_EQ(Dc().Clip()->Rects(),
            (std::vector<PixelRect>{{0, 0, 20, 20}, {40, 0, 60, 20}, {0, 20, 100, 50}}));
  // Place 0 is still taken, so this region goes to place 1. Selecting a region as an object sets
  // the clip too.
  Play(pictures::META_CREATEREGION, {}, RegionBytes({}));
  Play(pictures::META_SELECTOBJECT, {1});
  EXPECT_EQ(Dc().Clip(), nullptr) << "an empty region ends the clipping";
}

// A playing charges the load's budget, beside what the load holds already: it stops before
// the bound, gives back what it held when it ends, and spends no work that a check paid for.
TEST(PlayAccountTest, ChargesTheLoadsBudgetAndGivesBackItsMemory) {
  pictures::LoadBudget budget(1000, 100);
  ASSERT_TRUE(budget.Reserve(100)) << "the load's file";
  {
    PlayAccount account(budget);
    EXPECT_TRUE(account.Spend(60));
    EXPECT_TRUE(account.Hold(800));
    // 100 + 800 + 101 = 1001 is one past the bound, and merely asking is enough to stop the
    // account.
    EXPECT_FALSE(account.Fits(101)) << "beside the file and what is held";
    EXPECT_TRUE(account.Stopped());
  }
  EXPECT_EQ(budget.MemoryHeld(), 100u) << "what the playing held is given back";
  PlayAccount account(budget);
  EXPECT_TRUE(account.Hold(800));
  account.Release(800);
  EXPECT_EQ(account.MemoryLeft(), 900u);
  // 60 + 41 = 101 is one past the bound of 100: unlike memory, work is not given back when an
  // account ends.
  EXPECT_FALSE(account.Spend(41)) << "past the bound, with the first playing's work";
  EXPECT_TRUE(account.Stopped());
  EXPECT_FALSE(account.Spend(1)) << "stopped stays stopped";
  EXPECT_EQ(account.WorkLeft(), 40u) << "what was refused is not spent";
  // Stopping belongs to the account and not to the budget, so a new one can go on. With its work
  // paid, it spends 1000 and leaves the budget's 40 alone.
  PlayAccount paid(budget, /*work_paid=*/true);
  EXPECT_TRUE(paid.Spend(1000));
  EXPECT_EQ(budget.WorkLeft(), 40u);
}

// The memory of regions follows the clip: a clip replaced gives its memory back, and a clip
// that would not fit stops the playing.
TEST(DeviceContextMemoryTest, ClipsAreHeldWhileTheyAreUsed) {
  pictures::Metafile frame;
  frame.right = frame.bottom = 1000;
  pictures::LoadBudget budget(4096);
  DeviceContext dc(frame, 1000, 1000, budget);
  Records records;
  const std::uint64_t before = dc.Account().MemoryLeft();
  ASSERT_TRUE(dc.Apply(records.Make(pictures::META_INTERSECTCLIPRECT, {900, 900, 100, 100})));
  EXPECT_LT(dc.Account().MemoryLeft(), before);
  ASSERT_TRUE(dc.Apply(records.Make(pictures::META_SELECTCLIPREGION, {7})));  // none: no clip
  EXPECT_EQ(dc.Clip(), nullptr);
  EXPECT_EQ(dc.Account().MemoryLeft(), before);
  // Every other column cut out: 250 spans in each of 2 bands (plus the band above).
  for (int x = 0; x < 500; x += 2) {
    // The result is ignored because the playing is expected to stop partway. Each cut after the
    // first splits off one more span, so the clip keeps growing until it no longer fits.
    dc.Apply(records.Make(pictures::META_EXCLUDECLIPRECT, {500, x + 1, 0, x}));
  }
  EXPECT_TRUE(dc.Account().Stopped()) << "the clip outgrew the memory";
}

}  // namespace
}  // namespace tz::testing
