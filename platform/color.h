// Colours as the system's records and the forms hold them: 0x00BBGGRR, red in the lowest byte;
// the highest byte is ignored.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tz::platform {

struct Rgb {
  int red, green, blue;
};

constexpr Rgb ToRgb(COLORREF color) {
  return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>((color >> 16) & 0xFF)};
}

// Each channel taken from its lowest byte.
constexpr COLORREF ToColorRef(Rgb rgb) {
  return static_cast<COLORREF>(rgb.red & 0xFF) | static_cast<COLORREF>(rgb.green & 0xFF) << 8 |
         static_cast<COLORREF>(rgb.blue & 0xFF) << 16;
}

}  // namespace tz::platform
