/*
 * Recognises a picture by its signature and reads its width and height from fixed offsets in the
 * header, decoding nothing. DeclaredSize checks the length once, and the reads after it,
 * WebpSize's included, stay inside those 30 bytes. Each size found goes through Positive, which
 * turns a zero or a value too large for int into an empty result.
 */
#include "platform/pictures/declared_size.h"

#include <cstdint>

namespace tz::pictures {

namespace {

using namespace std::string_view_literals;

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
  // Through unsigned char, since a signed char of 0x90 would widen to 0xFFFFFF90 and spoil the
  // shifts.
  return static_cast<unsigned char>(bytes[at]);
}

// `count` bytes from `at`, the lowest first.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | Byte(bytes, at + i);
  return value;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  return (Byte(bytes, at) << 24) | (Byte(bytes, at + 1) << 16) | (Byte(bytes, at + 2) << 8) |
         Byte(bytes, at + 3);
}

std::optional<Size> Positive(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
  return Size{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Size> WebpSize(std::string_view head) {
  const std::string_view chunk = head.substr(12, 4);
  if (chunk == "VP8X"sv) {
    // Stored less one in 24 bits: bytes 7F 07 00 give 1919, so a width of 1920.
    return Positive(LittleEndian(head, 24, 3) + 1, LittleEndian(head, 27, 3) + 1);
  }
  if (chunk == "VP8L"sv && Byte(head, 20) == 0x2F) {
    const std::uint32_t bits = LittleEndian(head, 21, 4);
    return Positive((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (chunk == "VP8 "sv && head.substr(23, 3) == "\x9D\x01\x2A"sv) {
    // The top two bits of each field are a scaling hint, not size.
    return Positive(LittleEndian(head, 26, 2) & 0x3FFF, LittleEndian(head, 28, 2) & 0x3FFF);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> DeclaredSize(std::string_view head) {
  if (head.size() < kDeclaredSizeBytes) return std::nullopt;
  if (head.starts_with("\x89PNG\r\n\x1A\n"sv) && head.substr(12, 4) == "IHDR"sv) {
    return Positive(BigEndian32(head, 16), BigEndian32(head, 20));
  }
  if (head.starts_with("GIF87a"sv) || head.starts_with("GIF89a"sv)) {
    return Positive(LittleEndian(head, 6, 2), LittleEndian(head, 8, 2));
  }
  if (head.starts_with("RIFF"sv) && head.substr(8, 4) == "WEBP"sv) return WebpSize(head);
  return std::nullopt;
}

}  // namespace tz::pictures
