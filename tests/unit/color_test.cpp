// The system's colour values (0x00BBGGRR) split into channels and joined again.
#include "platform/color.h"

#include <gtest/gtest.h>

namespace tz::testing {
namespace {

// Splits each colour into channels and joins them again, expecting the top byte to be dropped on
// the way: 0xFF336699 gives red 0x99, green 0x66 and blue 0x33, and comes back as 0x00336699.
TEST(ColorTest, RedIsTheLowestByteAndTheHighestIsIgnored) {
  const struct {
    COLORREF color;
    int red, green, blue;
  } cases[] = {
      {0x000000FF, 255, 0, 0},        {0x0000FF00, 0, 255, 0},        {0x00FF0000, 0, 0, 255},
      {0x00336699, 0x99, 0x66, 0x33}, {0xFF336699, 0x99, 0x66, 0x33},
  };
  for (const auto& c : cases) {
    const platform::Rgb rgb = platform::ToRgb(c.color);
    EXPECT_EQ(rgb.red, c.red) << std::hex << c.color;
    EXPECT_EQ(rgb.green, c.green) << std::hex << c.color;
    EXPECT_EQ(rgb.blue, c.blue) << std::hex << c.color;
    EXPECT_EQ(platform::ToColorRef(rgb), c.color & 0x00FFFFFF) << std::hex << c.color;
  }
}

}  // namespace
}  // namespace tz::testing
