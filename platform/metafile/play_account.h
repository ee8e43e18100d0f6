// The work and memory one playing of a metafile may take, counted before the work is done, so
// that a picture that would take too long or too much memory is stopped before it does. A
// playing charges the budget of the load it belongs to (load_budget.h), beside the file's bytes
// and the image it plays into, so that one load counts its bytes and its seconds once.
#pragma once

#include <cstdint>

#include "platform/pictures/load_budget.h"

namespace tz::metafile {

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
  // Charges `budget`. With `work_paid`, the work was charged already, by the check of the same
  // playing (check.h), and only memory is counted.
  explicit PlayAccount(pictures::LoadBudget& budget, bool work_paid = false)
      : budget_(budget), work_paid_(work_paid) {}
  // Gives back what is still held.
  ~PlayAccount() { budget_.Release(held_); }
  PlayAccount(const PlayAccount&) = delete;
  PlayAccount& operator=(const PlayAccount&) = delete;

  // Counts work about to be done; false, and the playing stopped, past the bound.
  bool Spend(std::uint64_t work);
  // Memory about to be held until Release; false, and the playing stopped, past the budget.
  bool Hold(std::uint64_t bytes);
  void Release(std::uint64_t bytes);
  // Memory about to be used for a moment (a bitmap decoded for one copy): false, and the
  // playing stopped, when it does not fit beside what is held.
  bool Fits(std::uint64_t bytes);

  void Stop() { stopped_ = true; }
  bool Stopped() const { return stopped_; }
  std::uint64_t MemoryLeft() const { return budget_.MemoryLeft(); }
  std::uint64_t WorkLeft() const { return budget_.WorkLeft(); }

 private:
  pictures::LoadBudget& budget_;
  bool work_paid_;
  std::uint64_t held_ = 0;
  bool stopped_ = false;
};

}  // namespace tz::metafile
