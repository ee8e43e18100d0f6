// The rules every backend's form peer shares: twips to pixels, and which forms draw their border.
#include "platform/forms/peer_rules.h"

#include <gtest/gtest.h>

namespace tz::testing {
namespace {

TEST(ToPixelsTest, NearestPixelHalvesAwayFromZero) {
  // The last case: adding 0.5 in float would round it up to 1.
  const struct {
    float twips, twips_per_pixel;
    int pixels;
  } cases[] = {
      {0, 15, 0},     {7, 15, 0},   {7.5f, 15, 1},     {22.5f, 15, 2},      {-7.5f, 15, -1},
      {1440, 15, 96}, {100, 12, 8}, {4800, 7.5f, 640}, {0.49999997f, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::ToPixels(c.twips, c.twips_per_pixel), c.pixels)
        << c.twips << " twips at " << c.twips_per_pixel;
  }
}

class StyledForm : public forms::Form {
 public:
  StyledForm(forms::BorderStyle border, bool control_box, const Text& caption) {
    forms::FormStyle style;
    style.Border = border;
    style.ControlBox = control_box;
    SetStyle(style);
    SetCaption(caption);
  }
};

TEST(DrawsOwnBorderTest, OnlyASizableFormWithoutControlBoxOrCaption) {
  using forms::BorderStyle;
  EXPECT_TRUE(forms::DrawsOwnBorder(StyledForm(BorderStyle::Sizable, false, u"")));
  EXPECT_FALSE(forms::DrawsOwnBorder(StyledForm(BorderStyle::Sizable, true, u"")));
  EXPECT_FALSE(forms::DrawsOwnBorder(StyledForm(BorderStyle::Sizable, false, u"Tazel")));
  EXPECT_FALSE(forms::DrawsOwnBorder(StyledForm(BorderStyle::None, false, u"")));
  EXPECT_FALSE(forms::DrawsOwnBorder(StyledForm(BorderStyle::FixedSingle, false, u"")));
}

}  // namespace
}  // namespace tz::testing
