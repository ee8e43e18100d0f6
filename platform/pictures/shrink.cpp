#include "platform/pictures/shrink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/fit.h"

namespace tz::pictures {

namespace {

// Splits pixel `i` of a line `from` long over a line `to` long (`to` no longer): the first pixel
// of the result it covers, its shares of that one and of the next (a whole pixel of the result
// counting 1), and whether it reaches the first one's far edge, which completes it.
struct Split {
  int target;
  float first, second;
  bool completes;
};

Split SplitPixel(std::int64_t i, std::int64_t from, std::int64_t to) {
  // In units where the larger pixel is `to` long and the pixel of the result `from` long.
  const std::int64_t begin = i * to, end = begin + to;
  const std::int64_t target = begin / from;
  const std::int64_t far_edge = (target + 1) * from;
  const auto share = [from](std::int64_t length) {
    return static_cast<float>(static_cast<double>(length) / static_cast<double>(from));
  };
  if (end <= far_edge) return {static_cast<int>(target), share(to), 0, end == far_edge};
  return {static_cast<int>(target), share(far_edge - begin), share(end - far_edge), true};
}

using Int4 = std::int32_t __attribute__((vector_size(16)));

// Adds `share` times the four bytes of each pixel of `row` to `sums`, byte by byte: the compiler
// does that loop several bytes at a time.
void AddShare(const std::uint32_t* row, std::size_t pixels, float share, Float4* sums) {
  const auto* __restrict bytes = reinterpret_cast<const unsigned char*>(row);
  auto* __restrict floats = reinterpret_cast<float*>(sums);
  for (std::size_t n = 0; n < pixels * 4; ++n) floats[n] += static_cast<float>(bytes[n]) * share;
}

}  // namespace

Size FittedSize(int width, int height, int fit_width, int fit_height) {
  const platform::PixelSize fitted =
      platform::FitToScreen({width, height}, {fit_width, fit_height});
  return {std::max(1, fitted.width), std::max(1, fitted.height)};
}

AreaShrinker::AreaShrinker(Size from, Size to)
    : from_(from),
      to_(to),
      current_(static_cast<std::size_t>(from.width)),
      following_(current_.size()) {
  // The columns each column of the result covers, in order, with their shares of it.
  const std::int64_t length = from.width, pixel = to.width;  // pixel: a larger column's length
  for (std::int64_t x = 0; x < to.width; ++x) {
    const std::int64_t begin = x * length, end = begin + length;
    column_first_.push_back(static_cast<int>(begin / pixel));
    column_shares_begin_.push_back(column_shares_.size());
    for (std::int64_t i = begin / pixel; i * pixel < end; ++i) {
      const std::int64_t covered = std::min(end, (i + 1) * pixel) - std::max(begin, i * pixel);
      column_shares_.push_back(static_cast<float>(static_cast<double>(covered) / length));
    }
  }
  column_shares_begin_.push_back(column_shares_.size());
  result_.width = to.width;
  result_.height = to.height;
  result_.pixels.assign(static_cast<std::size_t>(to.width) * to.height, 0);
}

std::uint64_t AreaShrinker::Bytes(Size from, Size to) {
  const auto from_width = static_cast<std::uint64_t>(from.width);
  const auto to_width = static_cast<std::uint64_t>(to.width);
  const std::uint64_t rows = 2 * from_width * sizeof(Float4);
  // Each column of the result has its first column, where its shares begin, and up to one
  // share more than the columns it covers.
  const std::uint64_t columns =
      to_width * (sizeof(int) + sizeof(std::size_t)) + (from_width + 2 * to_width) * sizeof(float);
  return rows + columns + to_width * static_cast<std::uint64_t>(to.height) * 4;
}

void AreaShrinker::AddRow(const std::uint32_t* row) {
  if (next_row_ >= from_.height) return;
  const Split split = SplitPixel(next_row_++, from_.height, to_.height);
  const auto pixels = static_cast<std::size_t>(from_.width);
  AddShare(row, pixels, split.first, current_.data());
  if (split.second > 0) AddShare(row, pixels, split.second, following_.data());
  if (split.completes) EmitRow();
}

// Sums the completed row across, rounds it into the result, and moves on to the next.
void AreaShrinker::EmitRow() {
  if (emitted_rows_ < to_.height) {
    auto* out = reinterpret_cast<unsigned char*>(
        &result_.pixels[static_cast<std::size_t>(emitted_rows_) * to_.width]);
    for (int x = 0; x < to_.width; ++x) {
      const Float4* in = &current_[static_cast<std::size_t>(column_first_[x])];
      Float4 sum = {0, 0, 0, 0};
      for (std::size_t k = column_shares_begin_[x]; k < column_shares_begin_[x + 1]; ++k) {
        sum += *in++ * column_shares_[k];
      }
      // The shares add up to 1, so that a sum never exceeds 255 by more than a rounding error.
      const auto rounded = __builtin_convertvector(sum + 0.5f, Int4);
      for (int c = 0; c < 4; ++c) out[4 * x + c] = static_cast<unsigned char>(rounded[c]);
    }
    ++emitted_rows_;
  }
  current_.swap(following_);
  std::fill(following_.begin(), following_.end(), Float4{0, 0, 0, 0});
}

Raster AreaShrinker::Finish() {
  return std::move(result_);
}

Raster Shrink(const Raster& from, Size to) {
  AreaShrinker shrinker({from.width, from.height}, to);
  for (int y = 0; y < from.height; ++y) {
    shrinker.AddRow(&from.pixels[static_cast<std::size_t>(y) * from.width]);
  }
  return shrinker.Finish();
}

}  // namespace tz::pictures
