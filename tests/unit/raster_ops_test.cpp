// What the metafile player computes without a toolkit: raster operations, the mapping of the
// window onto the image, and the part of a bitmap a copy takes.
#include "platform/pictures/raster_ops.h"

#include <gtest/gtest.h>

#include <random>

namespace tz::testing {
namespace {

using namespace pictures;

TEST(RasterOpsTest, TernaryAndBinaryOperations) {
  constexpr std::uint32_t p = 0xF0F0F0, s = 0xCCCCCC, d = 0xAAAAAA;
  const struct {
    std::uint8_t code;
    std::uint32_t expected;
  } ternary[] = {
      {0xCC, s},           {0xF0, p},
      {0x55, ~d},          {0x88, s & d},
      {0xEE, s | d},       {0x66, s ^ d},
      {0x5A, p ^ d},       {0x00, 0},
      {0xFF, 0xFFFFFFFFu}, {0xB8, (p & ~s) | (d & s)},  // pattern where the source is 0
  };
  for (const auto& c : ternary) {
    EXPECT_EQ(Rop3(c.code, p, s, d), c.expected) << std::hex << int{c.code};
  }
  // R2_BLACK, R2_NOT, R2_XORPEN, R2_MASKPEN, R2_NOP, R2_COPYPEN, R2_MERGEPEN, R2_WHITE; out of
  // range counts as the nearest.
  const struct {
    int rop2;
    std::uint8_t code;
  } binary[] = {{1, 0x00},  {6, 0x55},  {7, 0x5A},  {9, 0xA0}, {11, 0xAA},
                {13, 0xF0}, {15, 0xFA}, {16, 0xFF}, {0, 0x00}, {99, 0xFF}};
  for (const auto& c : binary) EXPECT_EQ(Rop3OfRop2(c.rop2), c.code) << c.rop2;
}

// A pixel nothing was drawn on counts as white and stays transparent where the result is
// white; otherwise the mixer gives the raster operation's result, whatever the operation.
TEST(RasterOpsTest, MixedPixelsKeepTheTransparentBackground) {
  const auto mix = [](std::uint8_t code, std::uint32_t s, std::optional<std::uint32_t> d) {
    return RopMixer(code).Mix(0, s, d);
  };
  EXPECT_EQ(mix(0x88, 0x123456, std::nullopt), 0xFF123456u) << "AND onto nothing";
  EXPECT_EQ(mix(0x88, 0xFFFFFF, std::nullopt), 0u) << "a white mask keeps nothing";
  EXPECT_EQ(mix(0x66, 0xFFFFFF, std::nullopt), 0xFF000000u) << "XOR white on nothing";
  EXPECT_EQ(mix(0xEE, 0, 0xFFFFFF), 0xFFFFFFFFu) << "drawn white stays";
  std::mt19937 random(17);
  for (int code = 0; code < 256; code += 7) {
    const auto op = static_cast<std::uint8_t>(code);
    RopMixer mixer(op);
    for (int i = 0; i < 50; ++i) {
      // The pattern and source repeat now and then, as they do along a shape.
      const std::uint32_t p = i % 4 == 1 ? 0x123456 : random() & 0xFFFFFF;
      const std::uint32_t s = i % 3 == 0 ? 0 : random() & 0xFFFFFF;
      const std::uint32_t d = random() & 0xFFFFFF;
      ASSERT_EQ(mixer.Mix(p, s, d), 0xFF000000u | (Rop3(op, p, s, d) & 0xFFFFFF)) << code;
      const std::uint32_t on_nothing = Rop3(op, p, s, 0xFFFFFF) & 0xFFFFFF;
      ASSERT_EQ(mixer.Mix(p, s, std::nullopt),
                on_nothing == 0xFFFFFF ? 0u : 0xFF000000u | on_nothing)
          << code;
    }
  }
}

TEST(RasterOpsTest, WindowMapsOntoTheImage) {
  const struct {
    const char* name;
    double ox, oy, ex, ey;
    bool isotropic;
    WindowMapping expected;
  } cases[] = {
      {"stretched", 100, 50, 2000, 1000, false, {0.1, 0.2, -10, -10}},
      {"isotropic: the smaller scale", 0, 0, 2000, 1000, true, {0.1, 0.1, 0, 0}},
      {"upside down", 0, 1000, 2000, -1000, true, {0.1, -0.1, 0, 100}},
      {"an empty extent counts as 1", 0, 0, 0, 200, false, {200, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    const WindowMapping m = MapWindow(c.ox, c.oy, c.ex, c.ey, c.isotropic, 200, 200);
    EXPECT_DOUBLE_EQ(m.scale_x, c.expected.scale_x) << c.name;
    EXPECT_DOUBLE_EQ(m.scale_y, c.expected.scale_y) << c.name;
    EXPECT_DOUBLE_EQ(m.offset_x, c.expected.offset_x) << c.name;
    EXPECT_DOUBLE_EQ(m.offset_y, c.expected.offset_y) << c.name;
  }
}

// A source rectangle is cut to its bitmap (10 x 10) and the destination by the same fractions:
// a copy never makes a bitmap larger than the one it copies from.
TEST(RasterOpsTest, CopiesAreCutToTheirBitmap) {
  const struct {
    const char* name;
    BlitRect source, destination;
    std::optional<BlitPart> expected;
  } cases[] = {
      {"inside", {1, 2, 3, 4}, {0, 0, 30, 40}, BlitPart{1, 2, 3, 4, false, false, {0, 0, 30, 40}}},
      {"32767 x 32767 of a 10 x 10 bitmap",
       {0, 0, 32767, 32767},
       {0, 0, 32767, 32767},
       BlitPart{0, 0, 10, 10, false, false, {0, 0, 10, 10}}},
      {"reaching past the right and the bottom",
       {5, 5, 10, 10},
       {0, 0, 100, 100},
       BlitPart{5, 5, 5, 5, false, false, {0, 0, 50, 50}}},
      {"starting left of and above it",
       {-5, -5, 10, 10},
       {0, 0, 100, 100},
       BlitPart{0, 0, 5, 5, false, false, {50, 50, 50, 50}}},
      // Mirrored, the source's far side lands at the destination's start.
      {"mirrored across, reaching past the right",
       {5, 0, -10, 10},
       {0, 0, 100, 100},
       BlitPart{5, 0, 5, 10, true, false, {50, 0, 50, 100}}},
      {"outside", {20, 0, 5, 5}, {0, 0, 10, 10}, std::nullopt},
      {"empty", {0, 0, 0, 5}, {0, 0, 10, 10}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto part = ClipBlit(c.source, c.destination, 10, 10);
    ASSERT_EQ(part.has_value(), c.expected.has_value()) << c.name;
    if (!part) continue;
    EXPECT_EQ(std::tie(part->x, part->y, part->width, part->height, part->mirror_x, part->mirror_y),
              std::tie(c.expected->x, c.expected->y, c.expected->width, c.expected->height,
                       c.expected->mirror_x, c.expected->mirror_y))
        << c.name;
    const BlitRect &d = part->destination, &e = c.expected->destination;
    EXPECT_NEAR(d.x, e.x, 1e-9) << c.name;
    EXPECT_NEAR(d.y, e.y, 1e-9) << c.name;
    EXPECT_NEAR(d.width, e.width, 1e-9) << c.name;
    EXPECT_NEAR(d.height, e.height, 1e-9) << c.name;
  }
}

}  // namespace
}  // namespace tz::testing
