// PNG through libpng's simplified reader.
#include "platform/pictures/library_decoders.h"

#ifdef TAZEL_HAVE_LIBPNG

#include <png.h>

#include <bit>
#include <cstdint>

#include "platform/pictures/fitted_bitmap.h"
#include "platform/pictures/orientation.h"

namespace tz::pictures {

namespace {

// Pixels as 0xAARRGGBB words in memory order.
constexpr png_uint_32 kWordOrder =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// The Exif orientation of an eXIf chunk before the image data (libpng's simplified reader does
// not give it): 1 without one.
int PngOrientation(std::string_view file) {
  std::size_t at = 8;  // after the signature
  while (at + 8 <= file.size()) {
    const std::uint32_t length = BigEndian32(file, at);
    const std::string_view type = file.substr(at + 4, 4);
    if (type == "IDAT" || length > file.size() - at - 8) break;
    if (type == "eXIf") {
      std::string_view exif = file.substr(at + 8, length);
      if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
      return TiffOrientation(exif);
    }
    at += std::size_t{12} + length;  // length, type, data, check sum
  }
  return 1;
}

}  // namespace

std::optional<DecodedPicture> DecodePng(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  image.format = kWordOrder;
  const int orientation = PngOrientation(file);
  const Size stored{static_cast<int>(image.width), static_cast<int>(image.height)};
  Reservation memory(budget);
  if (image.width > 0x7FFFFFFF || image.height > 0x7FFFFFFF ||
      !ChargeWholeDecode(memory, budget, stored, orientation, fit_width, fit_height,
                         kSimpleWorkPerPixel)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Raster raster{stored.width, stored.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(stored.width) *
                                           static_cast<std::size_t>(stored.height))};
  if (!png_image_finish_read(&image, nullptr, raster.pixels.data(),
                             static_cast<png_int_32>(stored.width) * 4, nullptr)) {
    return std::nullopt;  // the reader has freed what it held
  }
  Premultiply(raster);
  return FittedBitmap(std::move(raster), orientation, fit_width, fit_height);
}

bool PngDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

std::optional<DecodedPicture> DecodePng(std::string_view, int, int, LoadBudget&) {
  return std::nullopt;
}

bool PngDecoding() {
  return false;
}

}  // namespace tz::pictures

#endif
