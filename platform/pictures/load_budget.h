// What loading one picture may take, counted in one place before it is taken.
//
// Every stage of a load charges its budget before it allocates or works, and gives up when a
// charge is refused: the picture is then refused, without the memory having been allocated or
// the work done. What charges here:
//   - the file's bytes: the window a file is read through (picture_source.h), or the whole file
//     of a kind that is parsed in memory;
//   - each decoder's own memory: libjpeg's pools and the coefficient store of a progressive JPEG
//     (jpeg_coefficients.h), the rows a bitmap is decoded through;
//   - the decoded pixels, the shrinker's buffers (AreaShrinker::Bytes), a turned copy;
//   - the work a decoder is about to do, from a cost model of it (the scans of a JPEG times the
//     blocks each one touches, jpeg_scans.h).
//   - a metafile's playing: its objects, states and bitmaps, the image it plays into, the
//     records it keeps, and the work from a cost model of each record (platform/metafile/).
// A new decoder or player charges the same budget, the one its load was given, in the same way:
// Reserve (or a Reservation) before an allocation, Spend before a piece of work.
//
// One budget serves one load, on one thread. Cancel may come from any other thread: every
// charge after it is refused and Cancelled turns true, so that a load nobody waits for any
// longer ends at its next charge or row.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/pictures/raster.h"

namespace tz::pictures {

class LoadBudget {
 public:
  // About a second of decoding, in work units of about a nanosecond each.
  static constexpr std::uint64_t kWorkUnits = std::uint64_t{1} << 30;

  explicit LoadBudget(std::uint64_t memory_bytes = kPictureMemoryBudget,
                      std::uint64_t work_units = kWorkUnits)
      : memory_limit_(memory_bytes), work_limit_(work_units) {}
  LoadBudget(const LoadBudget&) = delete;
  LoadBudget& operator=(const LoadBudget&) = delete;

  // Memory about to be allocated: true, and counted until it is released, when it fits beside
  // what is held already.
  [[nodiscard]] bool Reserve(std::uint64_t bytes);
  void Release(std::uint64_t bytes);
  // Work about to be done: true when it fits what is left. Work done is never given back.
  [[nodiscard]] bool Spend(std::uint64_t units);

  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  std::uint64_t MemoryHeld() const { return held_; }
  std::uint64_t MemoryLeft() const { return memory_limit_ - held_; }
  std::uint64_t WorkLeft() const { return work_limit_ - spent_; }
  // The most memory held at once so far.
  std::uint64_t PeakMemory() const { return peak_; }
  std::uint64_t WorkSpent() const { return spent_; }

 private:
  std::uint64_t memory_limit_;
  std::uint64_t work_limit_;
  std::uint64_t held_ = 0;
  std::uint64_t peak_ = 0;
  std::uint64_t spent_ = 0;
  std::atomic<bool> cancelled_{false};
};

// Memory of a budget held for as long as the reservation lives, resized as what it stands for
// grows or shrinks. Moves; never copies.
class Reservation {
 public:
  explicit Reservation(LoadBudget& budget) : budget_(&budget) {}
  ~Reservation() { Clear(); }
  Reservation(Reservation&& other) noexcept;
  Reservation& operator=(Reservation&& other) noexcept;
  Reservation(const Reservation&) = delete;
  Reservation& operator=(const Reservation&) = delete;

  // Holds `bytes` in all from now on: false, holding what it held, when the growth is refused.
  [[nodiscard]] bool Resize(std::uint64_t bytes);
  // Gives back everything it holds.
  void Clear();
  std::uint64_t Bytes() const { return bytes_; }

 private:
  LoadBudget* budget_;
  std::uint64_t bytes_ = 0;
};

}  // namespace tz::pictures
