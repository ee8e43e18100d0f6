// A picture file's bytes as the decoders read them: from memory, or from a file in pieces
// through one window that the load's budget counts, so that a file is never held whole beside
// its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/pictures/load_budget.h"

namespace tz::pictures {

class PictureSource {
 public:
  // How much of a file the window holds at least.
  static constexpr std::size_t kWindowBytes = std::size_t{1} << 20;

  // Bytes already in memory (and counted by whoever holds them).
  explicit PictureSource(std::string_view bytes);
  // A file read in pieces; the window is charged to `budget` as it is made.
  PictureSource(std::unique_ptr<platform::FileReader> file, LoadBudget& budget);
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  std::uint64_t Size() const { return size_; }

  // The `count` bytes at `offset`, valid until the next call; empty when the source does not
  // hold them all, a read fails or the budget refuses the window they need.
  std::optional<std::string_view> At(std::uint64_t offset, std::size_t count);
  // The bytes from `offset` on, as many as the window holds (at least one unless at the end,
  // at most `most`): for readers that take what comes. Empty at the end or after a failure.
  std::string_view From(std::uint64_t offset, std::size_t most = kWindowBytes);

 private:
  bool Fill(std::uint64_t offset, std::size_t count);

  std::string_view memory_;
  std::unique_ptr<platform::FileReader> file_;
  std::uint64_t size_ = 0;
  std::optional<Reservation> window_reservation_;
  std::string window_;
  std::uint64_t window_start_ = 0;
};

}  // namespace tz::pictures
