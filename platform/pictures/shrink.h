// Fitting a picture larger than the screen: the size the frame shows it at, and a bitmap shrunk
// to that size as it is decoded, so that no larger copy is ever held.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pictures/raster.h"

namespace tz::pictures {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The picture's size shrunk to fit `fit_width` × `fit_height` by the frame's own rule
// (platform::FitToScreen), at least a pixel each way: the size a decoder makes. The picture's
// own size when it fits, or when there is no bound (0).
Size FittedSize(int width, int height, int fit_width, int fit_height);

// Four numbers side by side, one for each byte of a pixel, which the compiler keeps in one vector
// register and adds and multiplies at once.
using Float4 = float __attribute__((vector_size(16)));

// Shrinks a bitmap that arrives row by row: every pixel of the result is the average of the part
// of the picture it covers (a box filter), each of the four bytes of a pixel on its own. Only the
// rows being summed are held.
class AreaShrinker {
 public:
  // `to` is no larger than `from` in either direction, and not empty.
  AreaShrinker(Size from, Size to);
  // What a shrinker from `from` to `to` allocates, its result included.
  static std::uint64_t Bytes(Size from, Size to);
  // The next row of the larger bitmap, from.width pixels; from.height rows in all.
  void AddRow(const std::uint32_t* row);
  // The shrunk bitmap; rows never added are black.
  Raster Finish();

 private:
  void EmitRow();

  Size from_, to_;
  int next_row_ = 0;
  int emitted_rows_ = 0;
  // For each column of the result: the first column of the larger bitmap it covers, and where
  // the shares of those it covers (a whole column of the result counting 1) begin.
  std::vector<int> column_first_;
  std::vector<std::size_t> column_shares_begin_;
  std::vector<float> column_shares_;
  // The rows being summed at the larger width, the four bytes of a pixel side by side: the row
  // of the result that is being completed, and the one after it, which a row of the larger
  // bitmap may reach into.
  std::vector<Float4> current_, following_;
  Raster result_;
};

// The bitmap shrunk to `to`, as AreaShrinker does it.
Raster Shrink(const Raster& from, Size to);

}  // namespace tz::pictures
