#include "platform/pictures/orientation.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/pictures/bytes.h"

namespace tz::pictures {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kSignedLong = 9;

std::uint16_t BigEndian16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((U8(bytes, offset) << 8) | U8(bytes, offset + 1));
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t offset) {
  return (std::uint32_t{BigEndian16(bytes, offset)} << 16) | BigEndian16(bytes, offset + 2);
}

// The TIFF block of an Exif segment: its byte order, then the first directory's entries.
class Tiff {
 public:
  explicit Tiff(std::string_view bytes) : bytes_(bytes), big_endian_(bytes.substr(0, 2) == "MM") {}

  std::optional<int> Orientation() const {
    if (!Fits(bytes_, 0, 8)) return std::nullopt;
    if (bytes_.substr(0, 2) != "II" && !big_endian_) return std::nullopt;
    if (Get16(2) != 42) return std::nullopt;
    const std::uint32_t directory = Get32(4);
    if (!Fits(bytes_, directory, 2)) return std::nullopt;
    const std::uint16_t entries = Get16(directory);
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::size_t entry = directory + 2 + std::size_t{12} * i;
      if (!Fits(bytes_, entry, 12)) return std::nullopt;
      if (Get16(entry) != kOrientationTag) continue;
      if (Get32(entry + 4) < 1) return std::nullopt;
      // Some cameras store the number as a 32-bit one; it is read at its own width, so that a
      // big-endian LONG is not taken for its high half.
      switch (Get16(entry + 2)) {
        case kShort:
          return Get16(entry + 8);
        case kLong:
        case kSignedLong:
          return Get32(entry + 8) <= 8 ? static_cast<int>(Get32(entry + 8)) : 0;
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

 private:
  std::uint16_t Get16(std::size_t offset) const {
    return big_endian_ ? BigEndian16(bytes_, offset) : U16(bytes_, offset);
  }
  std::uint32_t Get32(std::size_t offset) const {
    return big_endian_ ? (std::uint32_t{Get16(offset)} << 16) | Get16(offset + 2)
                       : U32(bytes_, offset);
  }

  std::string_view bytes_;
  bool big_endian_;
};

// The payload of the first APP1 segment that holds Exif, among the segments before the image
// data.
std::optional<std::string_view> ExifSegment(std::string_view jpeg) {
  // The length is spelled out because the literal alone would end at its first zero byte, after
  // four characters.
  constexpr std::string_view kExif("Exif\0\0", 6);
  std::size_t at = 2;  // after the start-of-image marker
  while (Fits(jpeg, at, 4) && U8(jpeg, at) == 0xFF) {
    const std::uint8_t marker = U8(jpeg, at + 1);
    if (marker == 0xFF) {  // a fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // the image data, or the end
    const std::size_t length = BigEndian16(jpeg, at + 2);
    // The length includes its own two bytes, so less than 2 would wrap length - 2. A segment at 2
    // with length 16 has 14 bytes of payload and the next marker at 20.
    if (length < 2 || !Fits(jpeg, at + 2, length)) break;
    const std::string_view payload = jpeg.substr(at + 4, length - 2);
    if (marker == 0xE1 && payload.substr(0, kExif.size()) == kExif) {
      return payload.substr(kExif.size());
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

int ExifOrientation(std::string_view jpeg) {
  const auto segment = ExifSegment(jpeg);
  return segment ? TiffOrientation(*segment) : 1;
}

int TiffOrientation(std::string_view tiff) {
  const std::optional<int> orientation = Tiff(tiff).Orientation();
  return orientation && *orientation >= 1 && *orientation <= 8 ? *orientation : 1;
}

int PngOrientation(std::string_view png) {
  std::size_t at = 8;  // after the signature
  while (Fits(png, at, 8)) {
    const std::uint32_t length = BigEndian32(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    if (type == "IDAT" || length > png.size() - at - 8) break;
    if (type == "eXIf") {
      std::string_view exif = png.substr(at + 8, length);
      if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
      return TiffOrientation(exif);
    }
    at += std::size_t{12} + length;  // length, type, data, check sum
  }
  return 1;
}

bool SwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

Raster Oriented(Raster stored, int orientation) {
  const int w = stored.width, h = stored.height;
  auto row = [&](int y) { return stored.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w; };
  switch (orientation) {
    case 2:
      for (int y = 0; y < h; ++y) std::reverse(row(y), row(y + 1));
      return stored;
    case 3:
      // Rows have no padding, so reversing the whole array flips rows and columns together: a half
      // turn.
      std::reverse(stored.pixels.begin(), stored.pixels.end());
      return stored;
    case 4:
      // Stopping at h / 2 leaves an odd middle row in place; going on to h would swap the pairs
      // back.
      for (int y = 0; y < h / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(h - 1 - y));
      return stored;
    case 5:
    case 6:
    case 7:
    case 8:
      break;
    default:
      return stored;
  }
  // Shown (x, y) comes from stored (sx, sy): the shown picture is h wide and w high.
  Raster shown{h, w, std::vector<std::uint32_t>(stored.pixels.size())};
  // For orientation 6 and a stored 3 × 2 picture, shown (0, 0) comes from stored (0, 1), the
  // bottom left corner: a quarter turn clockwise.
  for (int y = 0; y < w; ++y) {
    for (int x = 0; x < h; ++x) {
      const int sx = orientation == 5 || orientation == 6 ? y : w - 1 - y;
      const int sy = orientation == 5 || orientation == 8 ? x : h - 1 - x;
      shown.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(h) +
                   static_cast<std::size_t>(x)] = stored.At(sx, sy);
    }
  }
  return shown;
}

}  // namespace tz::pictures
