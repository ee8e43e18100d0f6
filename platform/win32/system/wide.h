// Text as the Windows wide-character calls take it: both are UTF-16.
#pragma once

#include <string>

#include "platform/text.h"

namespace win32 {

inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline tz::Text FromWide(std::wstring_view wide) {
  return tz::Text(wide.begin(), wide.end());
}

}  // namespace win32
