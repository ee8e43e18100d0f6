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

}  // namespace
}  // namespace tz::testing
