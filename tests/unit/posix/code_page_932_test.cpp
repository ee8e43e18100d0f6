// Code page 932 as the Windows program writes it: the characters that Shift_JIS lacks keep
// their Windows bytes, and every character the code page holds reads back the same.
#include <gtest/gtest.h>

#include "platform/text.h"

namespace tz::testing {
namespace {

class CodePage932Test : public ::testing::Test {
 protected:
  void SetUp() override { text::SetCodePage("CP932"); }
  void TearDown() override { text::SetCodePage("UTF-8"); }
};

TEST_F(CodePage932Test, CharactersBeyondShiftJisHaveTheirWindowsBytes) {
  const struct {
    const char16_t* character;
    const char* bytes;
  } cases[] = {
      {u"～", "\x81\x60"},     {u"∥", "\x81\x61"},  {u"－", "\x81\x7C"}, {u"￠", "\x81\x91"},
      {u"￡", "\x81\x92"},     {u"￢", "\x81\xCA"}, {u"①", "\x87\x40"},   // NEC special characters
      {u"≒", "\x81\xE0"},      {u"∵", "\x81\xE6"},                        // one of each pair
      {u"ⅰ", "\xFA\x40"},      {u"髙", "\xFB\xFC"}, {u"纊", "\xFA\x5C"},  // IBM extensions
      {u"\uE000", "\xF0\x40"},                                            // user-defined area
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::ToUtf8(c.character));
    EXPECT_EQ(text::ToAnsi(c.character), c.bytes);
    EXPECT_EQ(text::FromAnsi(c.bytes), c.character);
    EXPECT_TRUE(text::CodePageHolds(c.character));
  }
  // Characters that the NEC-selected rows hold twice are written as Windows writes them.
  EXPECT_EQ(text::FromAnsi("\xED\x40\xEE\xEF"), u"纊ⅰ");
  EXPECT_EQ(text::ToAnsi(u"纊ⅰ"), "\xFA\x5C\xFA\x40");
}

// Every double-byte code that reads as a character writes that character back as a code that
// reads the same.
TEST_F(CodePage932Test, EveryCharacterRoundTrips) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead <= 0xDF) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const Text character = text::FromAnsi(code);
      if (character.size() != 1 || character == u"\uFFFD") continue;  // no character
      ++characters;
      EXPECT_EQ(text::FromAnsi(text::ToAnsi(character)), character) << lead << " " << trail;
    }
  }
  EXPECT_GE(characters, 7915);  // JIS X 0208, the NEC and IBM extensions and the user area
}

}  // namespace
}  // namespace tz::testing
