// Text as the program holds it (Unicode, UTF-16 code units, as the forms runtime holds strings),
// and the one place where it is converted to and from the system code page.
#pragma once

#include <string>
#include <string_view>

namespace tz {

using Text = std::u16string;

namespace text {

Text FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// Removes U+0020 at both ends; the ideographic space U+3000 is kept.
Text Trim(std::u16string_view text);

// The system code page: the locale's character set (UTF-8 where the locale is UTF-8, C or
// POSIX). Characters the code page cannot hold become '?'; bytes it cannot read become U+FFFD.
std::string ToAnsi(std::u16string_view text);
Text FromAnsi(std::string_view bytes);

// Text in a named code page (a metafile's font may name one other than the system's).
Text FromCodePage(std::string_view bytes, const std::string& page);

// The code page's name as iconv knows it ("UTF-8", "CP932", ...).
std::string CodePage();
// Chooses the code page for this process, overriding the locale (tests run CP932 this way).
void SetCodePage(const std::string& name);

}  // namespace text
}  // namespace tz
