// The work and memory one playing of a metafile may take, counted before the work is done, so
// that a picture that would take too long or too much memory is stopped before it does.
#pragma once

#include <cstdint>

namespace tz::metafile {

// The most work one playing may take, in units of about a nanosecond (a pixel drawn plainly):
// about a second of drawing.
constexpr std::uint64_t kWorkBound = std::uint64_t{1} << 30;

// What the work of a playing is made of, in those units.
// Every record, besides what it draws.
constexpr std::uint64_t kRecordWork = 64;
// A pixel mixed by a raster operation other than a copy: drawn apart, then mixed pixel by pixel.
constexpr std::uint64_t kRasterOpWork = 8;
// A pixel of a bitmap decoded from a record, and a byte of its bits read: a run-length bitmap's
// runs may be far more than its pixels (16 MB of them for a bitmap of 64 x 64).
constexpr std::uint64_t kDecodeWork = 2;
constexpr std::uint64_t kDibByteWork = 4;
// A source pixel of a bitmap shrunk smoothly.
constexpr std::uint64_t kScaleWork = 4;
// A point of a path, flattened and sorted into edges, and a point of a wide pen's outline (its
// sides, its join): measured on paths of a million points, about 0.25 and 2 microseconds.
constexpr std::uint64_t kPointWork = 256;
constexpr std::uint64_t kOutlinePointWork = 2048;
// A crossing of a path's edge with a row of the image, for each cell of that row already
// holding one.
constexpr std::uint64_t kCrossingWork = 4;
// A pixel of a line one pixel wide, smoothed.
constexpr std::uint64_t kThinLineWork = 16;
// A character of a text, shaped and laid out.
constexpr std::uint64_t kCharacterWork = 1024;

class PlayAccount {
 public:
  PlayAccount(std::uint64_t memory_budget, std::uint64_t work_bound = kWorkBound)
      : memory_left_(memory_budget), work_left_(work_bound) {}

  // Counts work about to be done; false, and the playing stopped, past the bound.
  bool Spend(std::uint64_t work);
  // Memory about to be held until Release; false, and the playing stopped, past the budget.
  bool Hold(std::uint64_t bytes);
  void Release(std::uint64_t bytes) { memory_left_ += bytes; }
  // Memory about to be used for a moment (a bitmap decoded for one copy): false, and the
  // playing stopped, when it does not fit beside what is held.
  bool Fits(std::uint64_t bytes);

  void Stop() { stopped_ = true; }
  bool Stopped() const { return stopped_; }
  std::uint64_t MemoryLeft() const { return memory_left_; }
  std::uint64_t WorkLeft() const { return work_left_; }

 private:
  std::uint64_t memory_left_;
  std::uint64_t work_left_;
  bool stopped_ = false;
};

}  // namespace tz::metafile
