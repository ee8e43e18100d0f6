// The one rule by which a picture larger than the screen is shrunk: the frame sizes itself by it,
// and the decoders shrink to it as they decode, so that the picture held is the one shown.
#pragma once

#include <cmath>
#include <cstdint>

namespace tz::platform {

struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The picture's size fitted to the screen: unchanged unless it is wider or taller than the
// screen (or the screen has no size); else shrunk in proportion by the direction that exceeds
// the screen more (the width on a tie), each side rounded to the nearest whole pixel, halves to
// even.
inline PixelSize FitToScreen(PixelSize picture, PixelSize screen) {
  if (screen.width <= 0 || screen.height <= 0) return picture;
  if (picture.width <= screen.width && picture.height <= screen.height) return picture;
  const double rx = static_cast<double>(picture.width) / screen.width;
  const double ry = static_cast<double>(picture.height) / screen.height;
  const double g = rx >= ry ? static_cast<double>(screen.width) / picture.width
                            : static_cast<double>(screen.height) / picture.height;
  return {static_cast<std::int32_t>(std::nearbyint(picture.width * g)),
          static_cast<std::int32_t>(std::nearbyint(picture.height * g))};
}

}  // namespace tz::platform
