// Little-endian reads from a byte buffer with bounds checks, as the picture formats store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tz::pictures {

inline bool Fits(std::string_view bytes, std::size_t offset, std::size_t count) {
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

// The caller has checked with Fits.
inline std::uint8_t U8(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

inline std::uint16_t U16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(U8(bytes, offset) | (U8(bytes, offset + 1) << 8));
}

inline std::uint32_t U32(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(U16(bytes, offset)) |
         (static_cast<std::uint32_t>(U16(bytes, offset + 2)) << 16);
}

inline std::int16_t S16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int16_t>(U16(bytes, offset));
}

inline std::int32_t S32(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int32_t>(U32(bytes, offset));
}

}  // namespace tz::pictures
