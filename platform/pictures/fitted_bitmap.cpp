/*
 * Holds the steps that library decoders share around their own decoding. ChargeWholeDecode comes
 * first, before the pixels are allocated; the decoder then fills a raster, premultiplying any
 * straight alpha, and FittedBitmap consumes it to make the finished picture. Both work out the
 * fitted size from the turned dimensions, so the charge matches the work done.
 */
#include "platform/pictures/fitted_bitmap.h"

#include <algorithm>

#include "platform/pictures/orientation.h"

namespace tz::pictures {

bool ChargeWholeDecode(Reservation& memory, LoadBudget& budget, Size stored, int orientation,
                       int fit_width, int fit_height, std::uint64_t work_per_pixel,
                       std::uint64_t extra) {
  if (stored.width <= 0 || stored.height <= 0) return false;
  const bool swaps = SwapsSides(orientation);
  const Size shown = swaps ? Size{stored.height, stored.width} : stored;
  const Size fitted = FittedSize(shown.width, shown.height, fit_width, fit_height);
  const std::uint64_t pixels = std::uint64_t{4} * static_cast<std::uint64_t>(stored.width) *
                               static_cast<std::uint64_t>(stored.height);
  // Turning a quarter round makes a second copy; shrinking adds its sums and its result.
  std::uint64_t bytes = pixels * (swaps ? 2 : 1) + extra;
  if (fitted != shown) bytes += AreaShrinker::Bytes(shown, fitted);
  // Memory comes first, so no work is spent on a refused size. 4000 x 3000 stored pixels are
  // 48,000,000 bytes, doubled by a quarter turn, but still 12,000,000 pixels of work.
  return memory.Resize(memory.Bytes() + bytes) && budget.Spend(pixels / 4 * work_per_pixel);
}

std::uint32_t Premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. At alpha 255 a colour
  // is unchanged.
  auto times_alpha = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (times_alpha(r) << 16) | (times_alpha(g) << 8) | times_alpha(b);
}

void Premultiply(Raster& raster) {
  for (std::uint32_t& p : raster.pixels) {
    if (p < kOpaque) p = Premultiplied((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
  }
}

DecodedPicture FittedBitmap(Raster stored, int orientation, int fit_width, int fit_height) {
  DecodedPicture picture;
  // Scanned before `stored` is moved from below.
  picture.has_alpha = std::any_of(stored.pixels.begin(), stored.pixels.end(),
                                  [](std::uint32_t p) { return p < kOpaque; });
  picture.premultiplied = picture.has_alpha;
  Raster shown = Oriented(std::move(stored), orientation);
  picture.natural_width = shown.width;
  picture.natural_height = shown.height;
  const Size fitted = FittedSize(shown.width, shown.height, fit_width, fit_height);
  if (fitted == Size{shown.width, shown.height}) {
    picture.raster = std::move(shown);
  } else {
    picture.raster = Shrink(shown, fitted);
  }
  return picture;
}

}  // namespace tz::pictures
