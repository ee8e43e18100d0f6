// The monitor lists that the backends build from what the system reports: an X desktop's from
// the toolkit's screens and the Xinerama heads, and a system list put primary first.
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace tz::testing {
namespace {

using platform::PixelRect;
using Monitors = std::vector<PixelRect>;

const PixelRect kSmall{0, 0, 1024, 768};
const PixelRect kLarge{0, 0, 1920, 1080};
const PixelRect kRightOfSmall{1024, 0, 1920, 1080};

TEST(DesktopMonitorsTest, XineramaHeadsStandInForASingleScreen) {
  const struct {
    const char* what;
    Monitors screens, heads, expected;
  } cases[] = {
      // Xvfb +xinerama: both heads at 0, 0, the toolkit sees the first one only.
      {"heads at one corner", {kSmall}, {kSmall, kLarge}, {kSmall, kLarge}},
      // Xephyr +xinerama: side by side; the toolkit's one screen may be any head, the primary
      // is the first head.
      {"heads side by side", {kRightOfSmall}, {kSmall, kRightOfSmall}, {kSmall, kRightOfSmall}},
      {"no screen at all", {}, {kSmall, kLarge}, {kSmall, kLarge}},
      // RandR's own monitors are the toolkit's screens, in their order.
      {"several screens",
       {kRightOfSmall, kSmall},
       {kSmall, kRightOfSmall},
       {kRightOfSmall, kSmall}},
      {"no Xinerama", {kSmall}, {}, {kSmall}},
      {"one head", {kSmall}, {kSmall}, {kSmall}},
      // Mirrored outputs and heads without a size are no second monitor.
      {"mirrored heads", {kSmall}, {kSmall, kSmall}, {kSmall}},
      {"empty heads dropped",
       {kSmall},
       {kLarge, {0, 0, 0, 0}, kRightOfSmall},
       {kLarge, kRightOfSmall}},
      {"an empty second head", {kSmall}, {kLarge, {5, 5, 0, 768}}, {kSmall}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DesktopMonitors(c.screens, c.heads), c.expected) << c.what;
  }
}

TEST(PrimaryFirstTest, MovesThePrimaryToTheFrontAndKeepsTheOthersInOrder) {
  const PixelRect left{-1920, 0, 1920, 1080}, above{0, -768, 1024, 768};
  const struct {
    Monitors monitors;
    std::size_t primary;
    Monitors expected;
  } cases[] = {
      {{kSmall}, 0, {kSmall}},
      {{left, above, kSmall}, 2, {kSmall, left, above}},
      {{left, kSmall, above}, 1, {kSmall, left, above}},
      {{kSmall, left}, 7, {kSmall, left}},                // no primary reported
      {{left, {0, 0, 0, 0}, kSmall}, 2, {kSmall, left}},  // an empty monitor dropped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::PrimaryFirst(c.monitors, c.primary), c.expected) << c.primary;
  }
}

}  // namespace
}  // namespace tz::testing
