// A decoded bitmap as the picture decoders give it, free of any toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tz::pictures {

// Pixels as 32-bit 0xAARRGGBB values, rows from the top, no padding between rows.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A bitmap as a decoder gives it: its pixels at its natural size, or at the fitted size of a
// picture larger than the bound, and its natural size.
struct FittedRaster {
  Raster raster;
  int natural_width = 0;
  int natural_height = 0;
};

// The memory that decoding and showing one picture may take at once: the decoded pixels, the
// buffers of shrinking them, and for a metafile its played image, the bitmaps its records make
// and its saved states. A picture that would need more is refused before anything is allocated.
constexpr std::uint64_t kPictureMemoryBudget = std::uint64_t{256} << 20;

// The most pixels a decoder allocates for one picture: the whole budget at 4 bytes a pixel. A
// file that declares more is refused, except a JPEG, which is decoded scaled down when that
// brings it under the limit.
constexpr std::uint64_t kMaxDecodedPixels = kPictureMemoryBudget / 4;

constexpr std::uint32_t kOpaque = 0xFF000000u;

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return kOpaque | (r << 16) | (g << 8) | b;
}

}  // namespace tz::pictures
