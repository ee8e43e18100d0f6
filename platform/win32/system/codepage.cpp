// Text on Windows: the boundary's texts and file names in UTF-8, for the wide calls; text files
// in the ANSI code page.
#include <windows.h>

#include <cstdlib>

#include "platform/text.h"
#include "platform/win32/system/wide.h"

namespace tz::text {

namespace {

// Holds the page number shared by the conversions below; a reference is returned so that
// SetCodePage can assign through it. CP_ACP means that no page has been chosen.
UINT& CodePageNumber() {
  static UINT page = CP_ACP;
  return page;
}

}  // namespace

// CP_ACP is a placeholder, so GetACP supplies the real number before the name is built: 932 gives
// "CP932".
std::string CodePage() {
  const UINT page = CodePageNumber() == CP_ACP ? GetACP() : CodePageNumber();
  return page == CP_UTF8 ? std::string("UTF-8") : "CP" + std::to_string(page);
}

// Takes "CP932", "932" or "UTF-8".
void SetCodePage(const std::string& name) {
  if (name == "UTF-8" || name == "utf8") {
    CodePageNumber() = CP_UTF8;
    return;
  }
  // The prefix is dropped only at the start of the name. A name without leading digits reads as 0,
  // which is CP_ACP, the system's own page again.
  const std::string digits = name.rfind("CP", 0) == 0 ? name.substr(2) : name;
  CodePageNumber() = static_cast<UINT>(std::strtoul(digits.c_str(), nullptr, 10));
}

std::string ToFileText(std::u16string_view text) {
  if (text.empty()) return {};
  const UINT page = CodePageNumber();
  const std::wstring wide = win32::Wide(text);
  // A character the code page lacks becomes its default character, never a look-alike: a
  // best-fit "e" for "é" would name another file when read back. UTF-8 takes no flags.
  const DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(page, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(page, flags, wide.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

namespace {

Text FromPage(std::string_view bytes, UINT page) {
  if (bytes.empty()) return {};
  const int size =
      MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
  return win32::FromWide(wide);
}

}  // namespace

Text FromFileText(std::string_view bytes) {
  return FromPage(bytes, CodePageNumber());
}

// Takes the names that iconv knows ("CP932", "UTF-8", "MACINTOSH", "JOHAB").
Text FromCodePage(std::string_view bytes, const std::string& page) {
  // These names do not all carry a page number to parse, so they are matched before the digits are
  // read.
  if (page == "UTF-8") return FromPage(bytes, CP_UTF8);
  if (page == "MACINTOSH") return FromPage(bytes, 10000);
  if (page == "JOHAB") return FromPage(bytes, 1361);
  const std::string digits = page.rfind("CP", 0) == 0 ? page.substr(2) : page;
  return FromPage(bytes, static_cast<UINT>(std::strtoul(digits.c_str(), nullptr, 10)));
}

bool CodePageHolds(std::u16string_view text) {
  return FromFileText(ToFileText(text)) == text;
}

// The backend hands every text of the boundary and every file name to the wide calls.
std::string ToAnsi(std::u16string_view text) {
  return ToUtf8(text);
}

Text FromAnsi(std::string_view bytes) {
  return FromUtf8(bytes);
}

std::string ToFileName(std::u16string_view path) {
  return ToUtf8(path);
}

Text FromFileName(std::string_view bytes) {
  return FromUtf8(bytes);
}

}  // namespace tz::text
