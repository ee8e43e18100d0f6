// Conversions of fractions to whole numbers as the forms runtime makes them: to the nearest,
// halves to even, clamped to the target's range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tz {

// The nearest whole number, halves to even; empty when it does not fit into 32 bits.
inline std::optional<std::int32_t> RoundedLong(double value) {
  const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

// The nearest whole number, halves to even, clamped to 32 bits.
inline std::int32_t CLng(double value) {
  if (auto rounded = RoundedLong(value)) return *rounded;
  return value > 0 ? std::numeric_limits<std::int32_t>::max()
                   : std::numeric_limits<std::int32_t>::min();
}

// The nearest whole number, halves to even, clamped to 16 bits.
inline std::int16_t CInt(double value) {
  const std::int32_t rounded = CLng(value);
  if (rounded > std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  if (rounded < std::numeric_limits<std::int16_t>::min())
    return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(rounded);
}

// Whole pixels in a length of twips. With whole twips per pixel: the twips rounded, then
// divided with the remainder dropped (toward zero), or floored. A twips per pixel that is not
// whole (7.5 at 192 dpi) leaves lengths between pixels (a halved difference, a border rounded
// to whole twips): there the nearest pixel, where the window system shows the length, counts.
inline bool IsWhole(double value) {
  return value == std::floor(value);
}

inline std::int32_t PixelsTowardZero(double twips, double twips_per_pixel) {
  if (!IsWhole(twips_per_pixel)) return CLng(twips / twips_per_pixel);
  return CLng(twips) / CLng(twips_per_pixel);
}

inline std::int32_t PixelsFloored(double twips, double twips_per_pixel) {
  if (!IsWhole(twips_per_pixel)) return CLng(twips / twips_per_pixel);
  return CLng(std::floor(twips / twips_per_pixel));
}

}  // namespace tz
