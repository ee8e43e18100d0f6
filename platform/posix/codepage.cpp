// The system code page on Linux: the locale's character set, through iconv.
#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "platform/text.h"

namespace tz::text {

namespace {

// Shift_JIS as iconv has it lacks characters that code page 932 holds (～ ∥ － ￠ ￡ ￢, the NEC
// and IBM extensions), and the frame data files of the Windows program hold them.
bool IsShiftJis(const std::string& codeset) {
  return codeset == "SHIFT_JIS" || codeset == "SHIFT-JIS" || codeset == "SJIS" ||
         codeset == "MS_KANJI" || codeset == "CSSHIFTJIS";
}

// The locale's character set as iconv names it.
std::string LocaleCodePage(const std::string& codeset) {
  // C and POSIX report ASCII; their files are read as UTF-8, which holds ASCII.
  if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII") return "UTF-8";
  if (IsShiftJis(codeset)) return "CP932";
  return codeset;
}

std::string& CodePageName() {
  static std::string name = [] {
    std::setlocale(LC_CTYPE, "");
    return LocaleCodePage(nl_langinfo(CODESET));
  }();
  return name;
}

bool IsUtf8(const std::string& name) {
  return name == "UTF-8" || name == "utf8" || name == "UTF8";
}

// Converts with iconv; `replacement` stands in for each input unit that cannot be converted.
std::string Convert(const char* to, const char* from, std::string_view input, int unit,
                    std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[4096];
  auto* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An invalid or incomplete sequence: skip one unit and put the replacement in its place.
    const std::size_t skip = std::min<std::size_t>(static_cast<std::size_t>(unit), in_left);
    in += skip;
    in_left -= skip;
    out.append(replacement);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush a stateful encoding's shift sequence.
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
  iconv_close(cd);
  return out;
}

std::string_view AsBytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

}  // namespace

std::string CodePage() {
  return CodePageName();
}

void SetCodePage(const std::string& name) {
  CodePageName() = name;
}

std::string ToAnsi(std::u16string_view text) {
  const std::string& page = CodePageName();
  if (IsUtf8(page)) return ToUtf8Name(text);
  return Convert(page.c_str(), "UTF-16LE", AsBytes(text), 2, "?");
}

Text FromAnsi(std::string_view bytes) {
  return FromCodePage(bytes, CodePageName());
}

Text FromCodePage(std::string_view bytes, const std::string& page) {
  if (IsUtf8(page)) return FromUtf8Name(bytes);
  const std::string utf16 = Convert("UTF-16LE", page.c_str(), bytes, 1, AsBytes(u"\uFFFD"));
  Text out(utf16.size() / 2, u'\0');
  std::memcpy(out.data(), utf16.data(), out.size() * sizeof(char16_t));
  return out;
}

// Text files are in the same code page as the toolkit's calls.
std::string ToFileText(std::u16string_view text) {
  return ToAnsi(text);
}

Text FromFileText(std::string_view bytes) {
  return FromAnsi(bytes);
}

bool CodePageHolds(std::u16string_view text) {
  return FromAnsi(ToAnsi(text)) == text;
}

std::string ToFileName(std::u16string_view path) {
  return ToUtf8Name(path);
}

Text FromFileName(std::string_view bytes) {
  return FromUtf8Name(bytes);
}

}  // namespace tz::text
