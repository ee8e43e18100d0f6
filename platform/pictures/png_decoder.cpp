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

}  // namespace

// Works in libpng's two steps: the begin call reads the header, so that the size can be charged
// before any pixels are allocated, and the finish call decodes into the raster.
std::optional<DecodedPicture> DecodePng(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  // Set between the two calls, so that libpng converts whatever the file stores to four 8-bit
  // channels.
  image.format = kWordOrder;
  const int orientation = PngOrientation(file);
  const Size stored{static_cast<int>(image.width), static_cast<int>(image.height)};
  Reservation memory(budget);
  // The limits come first, so a width or height that does not fit an int is never charged.
  if (image.width > 0x7FFFFFFF || image.height > 0x7FFFFFFF ||
      !ChargeWholeDecode(memory, budget, stored, orientation, fit_width, fit_height,
                         kSimpleWorkPerPixel)) {
    // After a successful begin, leaving without the finish call means freeing libpng's state here.
    png_image_free(&image);
    return std::nullopt;
  }
  Raster raster{stored.width, stored.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(stored.width) *
                                           static_cast<std::size_t>(stored.height))};
  // The stride counts 8-bit components, 400 for 100 pixels; being positive, it puts the top row
  // first.
  if (!png_image_finish_read(&image, nullptr, raster.pixels.data(),
                             static_cast<png_int_32>(stored.width) * 4, nullptr)) {
    return std::nullopt;  // the reader has freed what it held
  }
  // libpng delivers straight alpha in this format.
  Premultiply(raster);
  return FittedBitmap(std::move(raster), orientation, fit_width, fit_height);
}

bool PngDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

// Without libpng, a PNG is refused like an undecodable file.
std::optional<DecodedPicture> DecodePng(std::string_view, int, int, LoadBudget&) {
  return std::nullopt;
}

bool PngDecoding() {
  return false;
}

}  // namespace tz::pictures

#endif
