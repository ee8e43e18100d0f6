// Reading UTF-8: every byte that is not part of a well-formed character becomes U+FFFD, so that
// no byte sequence turns into a character the bytes did not show (a line end, a separator).
#include <gtest/gtest.h>

#include "platform/text.h"

namespace tz::testing {
namespace {

TEST(Utf8Test, IllFormedBytesBecomeReplacementCharacters) {
  const Text bad = u"\uFFFD";
  const struct {
    std::string bytes;
    Text text;
  } cases[] = {
      {"a\xC3\xA9\xE5\x86\x99\xF0\x9F\x98\x80", u"aé写😀"},
      {"\xC0\x8D", bad + bad},                      // CR written in two bytes
      {"\xC0\xAF", bad + bad},                      // "/" in two bytes
      {"\xE0\x80\xAF", bad + bad + bad},            // "/" in three bytes
      {"\xF0\x80\x80\x8A", bad + bad + bad + bad},  // LF in four bytes
      {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
      {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // beyond U+10FFFF
      {"\xE5\x86", bad + bad},                      // cut short
      {"\x80x", bad + u"x"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::FromUtf8(c.bytes), c.text) << c.bytes;
}

// File names keep every byte: each ill-formed byte is held as one lone surrogate, which no
// character of the text can be mistaken for, and written back as that byte.
TEST(Utf8Test, FileNamesKeepIllFormedBytes) {
  const struct {
    std::string bytes;
    Text text;
  } cases[] = {
      {"caf\xE9.bmp", u"caf\xDCE9.bmp"},
      {"\xC0\xAF", u"\xDCC0\xDCAF"},  // "/" in two bytes stays two bytes, never a separator
      {"\xE5\x86\x99\x83\x5C", u"写\xDC83\\"},
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::FromUtf8Name(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(text::ToUtf8Name(c.text), c.bytes) << c.bytes;
  }
  // A lone surrogate that holds no byte has no UTF-8 form.
  EXPECT_EQ(text::ToUtf8Name(u"\xDC41\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Text files take a character their code page lacks as '?', never as a look-alike that would
// name another file when read back; such a text is not held.
TEST(CodePageTest, CharactersOutsideTheFileCodePageAreNotHeldNorFittedToLookAlikes) {
  const std::string locale_page = text::CodePage();
  const struct {
    const char* page;
    Text text;
    std::string bytes;
  } cases[] = {
      {"CP1252", u"tōkyō", "t?ky?"},
      {"CP932", u"café", "caf?"},
      {"CP1252", u"café", "caf\xe9"},
  };
  for (const auto& c : cases) {
    text::SetCodePage(c.page);
    EXPECT_EQ(text::ToFileText(c.text), c.bytes) << c.page;
    EXPECT_EQ(text::CodePageHolds(c.text), c.bytes.find('?') == std::string::npos) << c.page;
  }
  text::SetCodePage(locale_page);
}

}  // namespace
}  // namespace tz::testing
