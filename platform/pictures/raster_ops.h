// What a metafile player computes without a toolkit: the raster operations on colour words, the
// mapping of a metafile's window onto the image, and the part of a bitmap that a record copies.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pictures/raster.h"

namespace tz::pictures {

// The result of a ternary raster operation on colour words: `code` is the operation's truth
// table over the pattern (0xF0), the source (0xCC) and the destination (0xAA).
std::uint32_t Rop3(std::uint8_t code, std::uint32_t pattern, std::uint32_t source,
                   std::uint32_t destination);

// A binary raster operation (R2_BLACK 1 … R2_WHITE 16) as the ternary one that ignores the
// source.
std::uint8_t Rop3OfRop2(int rop2);

// Pixels of a picture with a transparent background after a raster operation: a destination
// (0xRRGGBB) of none, where nothing was drawn yet, counts as white and stays transparent where
// the result is white, so that masks (AND, then OR or XOR) keep what lies beneath. A result is
// opaque 0xFFRRGGBB, or 0 for transparent. The result is, bit by bit, the destination's bit
// chosen between two words that the pattern and the source give, so that those two are worked
// out once for each new pattern and source rather than the truth table for every pixel.
class RopMixer {
 public:
  explicit RopMixer(std::uint8_t code) : code_(code) {}
  std::uint32_t Mix(std::uint32_t pattern, std::uint32_t source,
                    std::optional<std::uint32_t> destination) {
    if (!known_ || pattern != pattern_ || source != source_) Learn(pattern, source);
    const std::uint32_t d = destination.value_or(0xFFFFFFu);
    const std::uint32_t result = ((d & where_set_) | (~d & where_clear_)) & 0xFFFFFFu;
    return !destination && result == 0xFFFFFFu ? 0 : (kOpaque | result);
  }

 private:
  void Learn(std::uint32_t pattern, std::uint32_t source);

  std::uint8_t code_;
  bool known_ = false;
  std::uint32_t pattern_ = 0, source_ = 0;
  std::uint32_t where_set_ = 0, where_clear_ = 0;  // the result's bits where d's bit is 1, 0
};

// Logical units onto image pixels: x' = scale_x · x + offset_x, and the same for y.
struct WindowMapping {
  double scale_x = 1, scale_y = 1, offset_x = 0, offset_y = 0;
};

// The window (origin and extent in logical units) stretched over an image of `width` ×
// `height` pixels; isotropic keeps the units square, the smaller scale serving both. An empty
// extent counts as 1.
WindowMapping MapWindow(double origin_x, double origin_y, double extent_x, double extent_y,
                        bool isotropic, int width, int height);

// A rectangle of a bitmap copy: its corner and its size, negative where it is mirrored.
struct BlitRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// The part of a copy that has pixels: the source rectangle (its rows counted from the top of
// the bitmap, its corner and size whole pixels) cut to the bitmap of `bitmap_width` ×
// `bitmap_height`, and the destination cut by the same fractions, so that what remains maps as
// it did. Empty when no pixel of the source lies in the bitmap.
struct BlitPart {
  int x = 0, y = 0, width = 0, height = 0;  // in the bitmap, width and height positive
  bool mirror_x = false, mirror_y = false;  // the source's negative width or height
  BlitRect destination;
};
std::optional<BlitPart> ClipBlit(BlitRect source, BlitRect destination, int bitmap_width,
                                 int bitmap_height);

}  // namespace tz::pictures
