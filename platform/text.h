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

// UTF-8 that keeps every byte: a byte outside UTF-8 is held as U+DC80 + (byte - 0x80), a lone
// surrogate that no well-formed text has, and written back as that byte.
Text FromUtf8Name(std::string_view bytes);
std::string ToUtf8Name(std::u16string_view name);

// Removes U+0020 at both ends; the ideographic space U+3000 is kept.
Text Trim(std::u16string_view text);

// The system code page: the locale's character set (UTF-8 where the locale is UTF-8, C or
// POSIX). Characters the code page cannot hold become '?'; bytes it cannot read become U+FFFD
// (in UTF-8 they are kept as FromUtf8Name keeps them).
std::string ToAnsi(std::u16string_view text);
Text FromAnsi(std::string_view bytes);

// True when the code page holds every character of `text`, so that it reads back the same.
bool CodePageHolds(std::u16string_view text);
// The first character of `text` (a surrogate pair whole) that the code page cannot hold; empty
// when it holds them all.
Text FirstCharacterNotHeld(std::u16string_view text);

// File names as the system's file calls take and give them. On Linux the bytes on disk, UTF-8
// whatever the locale (as the toolkit and the distributions hold them), a name that is not
// UTF-8 kept whole through FromUtf8Name; on Windows the code page of the "A" calls.
std::string ToFileName(std::u16string_view path);
Text FromFileName(std::string_view bytes);

// Text in a named code page (a metafile's font may name one other than the system's).
Text FromCodePage(std::string_view bytes, const std::string& page);

// The code page's name as iconv knows it ("UTF-8", "CP932", ...).
std::string CodePage();
// Chooses the code page for this process, overriding the locale (tests run CP932 this way).
void SetCodePage(const std::string& name);

}  // namespace text
}  // namespace tz
