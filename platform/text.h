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

// Text as the named calls of the platform boundary take it (the text fields of its records,
// titles, filters, window names). On Linux the system code page: the locale's character set
// (UTF-8 where the locale is UTF-8, C or POSIX). Characters the code page cannot hold become '?';
// bytes it cannot read become U+FFFD (in UTF-8 they are kept as FromUtf8Name keeps them). On
// Windows UTF-8, which the backend hands to the wide calls, so that every text shows whatever
// the system's code page.
std::string ToAnsi(std::u16string_view text);
Text FromAnsi(std::string_view bytes);

// Text in text files (the frame data file, a link file's ANSI strings): the system code page
// on both systems, as ToAnsi converts it on Linux; on Windows the ANSI code page, never a
// best-fit character.
std::string ToFileText(std::u16string_view text);
Text FromFileText(std::string_view bytes);

// True when the text files' code page holds every character of `text`, so that it reads back
// the same.
bool CodePageHolds(std::u16string_view text);
// The first character of `text` (a surrogate pair whole) that the code page cannot hold; empty
// when it holds them all.
Text FirstCharacterNotHeld(std::u16string_view text);

// File names as the system's file calls take and give them. On Linux the bytes on disk, UTF-8
// whatever the locale (as the toolkit and the distributions hold them), a name that is not
// UTF-8 kept whole through FromUtf8Name; on Windows UTF-8, handed to the wide calls.
std::string ToFileName(std::u16string_view path);
Text FromFileName(std::string_view bytes);

// Text in a named code page (a metafile's font may name one other than the system's).
Text FromCodePage(std::string_view bytes, const std::string& page);

// The text files' code page's name as iconv knows it ("UTF-8", "CP932", ...).
std::string CodePage();
// Chooses the text files' code page for this process, overriding the locale (tests run CP932
// this way); on Linux it is the boundary's too.
void SetCodePage(const std::string& name);

}  // namespace text
}  // namespace tz
