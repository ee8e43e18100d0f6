// Small fuzz inputs that stand for large files: the files that run-length bitmaps and long
// metafiles need (tens of megabytes) lie far beyond what a fuzzer mutates well, so an input may
// describe one instead of holding it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tz::fuzz {

// The most bytes an expanded input makes.
constexpr std::size_t kMaxExpandedBytes = std::size_t{80} << 20;

// An input "EXPAND", a 4-byte count n, a 2-byte length k, k bytes of head, a 2-byte length m,
// m bytes of a piece, then a tail (little-endian lengths) stands for head + piece × n + tail,
// n cut so that the result stays within kMaxExpandedBytes. Any other input stands for itself.
std::string Expand(std::string_view input);

}  // namespace tz::fuzz
