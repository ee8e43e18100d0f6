// Numbers in text: Val's lenient reading and the strict numeric test of a field.
#include "core/numeric_text.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace tz::testing {
namespace {

// Blanks are skipped even between digits, so "1 2" reads as 12, and reading stops at the first
// character that cannot continue the number: "1.2.3" gives 1.2 and "1e2" gives 1, as exponents are
// not read. Text with no leading number gives 0.
TEST(ValTest, ReadsTheNumberAtTheStart) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"07", 7},   {u" 7", 7}, {u"1 2", 12},    {u"-5", -5},   {u"+8", 8},  {u" - 3", -3},
      {u".5", 0.5}, {u"1.", 1}, {u"1.2.3", 1.2}, {u"12ab", 12}, {u"a5", 0},  {u"", 0},
      {u"-", 0},    {u".", 0},  {u"--1", 0},     {u"1-", 1},    {u"1e2", 1}, {u"０５", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Val(c.text), c.value) << text::ToUtf8(c.text);
  }
}

// The whole text must be one number: spaces may surround it but not split it, and a value too
// large for a double, such as 1e999, gives no value.
TEST(NumericValueTest, AcceptsDecimalNumbersOnly) {
  const struct {
    const char16_t* text;
    std::optional<double> value;
  } cases[] = {
      {u"10", 10},
      {u"  10  ", 10},
      {u"-20", -20},
      {u"+3", 3},
      {u"10.5", 10.5},
      {u".5", 0.5},
      {u"5.", 5},
      {u"1e2", 100},
      {u"1E+2", 100},
      {u"-1.5e-1", -0.15},
      {u"007", 7},
      {u"", std::nullopt},
      {u"  ", std::nullopt},
      {u"abc", std::nullopt},
      {u"1 2", std::nullopt},
      {u".", std::nullopt},
      {u"-", std::nullopt},
      {u"1e", std::nullopt},
      {u"e2", std::nullopt},
      {u"1e2.5", std::nullopt},
      {u"0x10", std::nullopt},
      {u"&H10", std::nullopt},
      {u"1,000", std::nullopt},
      {u"１０", std::nullopt},
      {u"1\u3000", std::nullopt},
      {u"inf", std::nullopt},
      {u"nan", std::nullopt},
      {u"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    // Compares optionals exactly, so a refused text cannot pass as 0.
    EXPECT_EQ(NumericValue(c.text), c.value) << text::ToUtf8(c.text);
  }
  // The explicit length keeps the NUL in the string; without it the text would end at "1".
  EXPECT_EQ(NumericValue(std::u16string(u"1\0", 2)), std::nullopt) << "a NUL is not a blank";
}

}  // namespace
}  // namespace tz::testing
