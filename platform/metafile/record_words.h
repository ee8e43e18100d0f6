// A metafile record's parameters read as the graphics device interface packs them: 16-bit
// words, 32-bit double words of two words (low word first), and byte tails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pictures/metafile.h"

namespace tz::metafile {

// The parameter word `index`, signed; 0 past the end.
inline int Word(const pictures::MetafileRecord& r, std::size_t index) {
  return pictures::Param(r, index);
}

// Words `index` and `index + 1` as one unsigned number.
inline std::uint32_t DoubleWord(const pictures::MetafileRecord& r, std::size_t index) {
  return static_cast<std::uint16_t>(Word(r, index)) |
         (std::uint32_t{static_cast<std::uint16_t>(Word(r, index + 1))} << 16);
}

// The word `index` unsigned, as object indexes are.
inline int UnsignedWord(const pictures::MetafileRecord& r, std::size_t index) {
  return static_cast<std::uint16_t>(Word(r, index));
}

inline std::size_t WordCount(const pictures::MetafileRecord& r) {
  return r.params.size() / 2;
}

// The record's bytes from word `index` on.
inline std::string_view BytesFrom(const pictures::MetafileRecord& r, std::size_t index) {
  return index * 2 < r.params.size() ? r.params.substr(index * 2) : std::string_view();
}

}  // namespace tz::metafile
