// Text in a font's character set, as metafiles store it: one code page per character set, and
// double-byte characters where the code page has them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace tz::pictures {

// LOGFONT character sets.
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t SYMBOL_CHARSET = 2;
constexpr std::uint8_t SHIFTJIS_CHARSET = 128;

// The code page of a character set as iconv names it ("CP932" for SHIFTJIS_CHARSET). The
// default character set is the system's code page, or CP1252 where that is UTF-8 (metafiles
// are not written in UTF-8).
std::string CodePageOfCharset(std::uint8_t charset);

// The characters of `bytes` in a character set, each with the number of bytes it takes (1, or 2
// for a double-byte character), in order.
struct CharsetCharacter {
  Text text;
  std::size_t bytes;
};
std::vector<CharsetCharacter> SplitCharsetText(std::string_view bytes, std::uint8_t charset);

}  // namespace tz::pictures
