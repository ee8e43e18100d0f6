/*
 * Turns a short description into the large file it stands for, or copies the input when the prefix
 * is absent. The helpers consume the view from the front, so the order of the calls is the order
 * of the fields, and what remains at the end is the tail.
 */
#include "tests/fuzz/targets/expand.h"

#include <algorithm>
#include <cstdint>

namespace tz::fuzz {

namespace {

// Bytes missing at the end of the input count as zero, so a truncated header still gives a value:
// 34 12 (hex) reads as 0x1234, a lone 34 as 0x34.
std::uint32_t Read(std::string_view& input, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes && i < input.size(); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])) << (8 * i);
  }
  input.remove_prefix(std::min(bytes, input.size()));
  return value;
}

std::string_view Take(std::string_view& input, std::size_t bytes) {
  const std::string_view part = input.substr(0, std::min(bytes, input.size()));
  input.remove_prefix(part.size());
  return part;
}

}  // namespace

std::string Expand(std::string_view input) {
  constexpr std::string_view kMagic = "EXPAND";
  if (input.substr(0, kMagic.size()) != kMagic) return std::string(input);
  input.remove_prefix(kMagic.size());
  std::size_t count = Read(input, 4);
  // The inner Read runs first and moves the shared view past the length.
  const std::string_view head = Take(input, Read(input, 2));
  const std::string_view piece = Take(input, Read(input, 2));
  const std::string_view tail = input;
  const std::size_t fixed = head.size() + tail.size();
  if (!piece.empty()) count = std::min(count, (kMaxExpandedBytes - fixed) / piece.size());
  std::string file;
  file.reserve(fixed + piece.size() * count);
  file += head;
  // The pieces by doubling what is already there, so that a piece of one byte repeated 80
  // million times costs a few copies rather than 80 million appends.
  const std::size_t start = file.size(), end = start + piece.size() * count;
  if (count > 0) file += piece;
  while (file.size() < end) {
    // A 3-byte piece five times over grows 3, 6, 12, 15: the last copy is cut to what is missing.
    file.append(file, start, std::min(file.size() - start, end - file.size()));
  }
  file += tail;
  return file;
}

}  // namespace tz::fuzz
