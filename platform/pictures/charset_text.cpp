/*
 * Cuts text in a font's character set into characters and converts each through that set's code
 * page. SplitCharsetText looks the page up once, then walks the bytes from the front: IsLeadByte
 * decides whether a step takes one byte or two, and each step is converted on its own. The
 * recorded byte counts add up to the input's length, and empty input gives an empty list.
 */
#include "platform/pictures/charset_text.h"

namespace tz::pictures {

namespace {

bool IsLeadByte(std::uint8_t charset, std::uint8_t b) {
  switch (charset) {
    case SHIFTJIS_CHARSET:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 129:  // Hangul
    case 134:  // GB2312
    case 136:  // Big5
      return b >= 0x81 && b <= 0xFE;
    case 130:  // Johab
      return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xF9);
    // DEFAULT_CHARSET ends here too, which is why SplitCharsetText puts SHIFTJIS_CHARSET in its
    // place when the system page is CP932.
    default:
      return false;
  }
}

}  // namespace

std::string CodePageOfCharset(std::uint8_t charset) {
  switch (charset) {
    case DEFAULT_CHARSET: {
      const std::string system = text::CodePage();
      return system == "UTF-8" ? std::string("CP1252") : system;
    }
    case 77:
      return "MACINTOSH";
    case SHIFTJIS_CHARSET:
      return "CP932";
    case 129:
      return "CP949";
    case 130:
      return "JOHAB";
    case 134:
      return "CP936";
    case 136:
      return "CP950";
    case 161:
      return "CP1253";
    case 162:
      return "CP1254";
    case 163:
      return "CP1258";
    case 177:
      return "CP1255";
    case 178:
      return "CP1256";
    case 186:
      return "CP1257";
    case 204:
      return "CP1251";
    case 222:
      return "CP874";
    case 238:
      return "CP1250";
    case 255:
      return "CP437";
    // ANSI_CHARSET, SYMBOL_CHARSET and unlisted values share this page, so the result is never
    // empty.
    default:
      return "CP1252";
  }
}

std::vector<CharsetCharacter> SplitCharsetText(std::string_view bytes, std::uint8_t charset) {
  // The default character set splits as the code page it stands for.
  std::uint8_t splitting = charset;
  if (charset == DEFAULT_CHARSET && CodePageOfCharset(charset) == "CP932") {
    splitting = SHIFTJIS_CHARSET;
  }
  const std::string page = CodePageOfCharset(charset);
  std::vector<CharsetCharacter> out;
  for (std::size_t i = 0; i < bytes.size();) {
    const bool lead = IsLeadByte(splitting, static_cast<std::uint8_t>(bytes[i]));
    // The second byte is taken unchecked; a lead byte that ends the text stands alone, so `i`
    // never passes the end. In SHIFTJIS_CHARSET, 83 41 42 (hex) splits into lengths 2 and 1.
    const std::size_t length = lead && i + 1 < bytes.size() ? 2 : 1;
    out.push_back({text::FromCodePage(bytes.substr(i, length), page), length});
    i += length;
  }
  return out;
}

}  // namespace tz::pictures
