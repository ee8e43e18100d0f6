// Text as the Windows wide-character calls take it: both are UTF-16. The boundary's byte texts
// (code-page text and file names alike, text::ToAnsi and text::ToFileName) are UTF-8 on Windows.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace tz::win32 {

inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline tz::Text FromWide(std::wstring_view wide) {
  return tz::Text(wide.begin(), wide.end());
}

// A byte text of the boundary as UTF-16; a null text is empty.
inline std::wstring WideOf(std::string_view bytes) {
  return Wide(tz::text::FromUtf8(bytes));
}
inline std::wstring WideOf(const char* bytes) {
  return bytes ? WideOf(std::string_view(bytes)) : std::wstring();
}

// UTF-16 from the system as a byte text of the boundary.
inline std::string BytesOf(std::wstring_view wide) {
  return tz::text::ToUtf8(FromWide(wide));
}

// The wide text before the first NUL of a buffer.
inline std::wstring_view UpToNul(const wchar_t* buffer) {
  return std::wstring_view(buffer, std::wcslen(buffer));
}

}  // namespace tz::win32
