/*
 * Both readers copy the characters they accept into an ASCII string and share one conversion. Val
 * stops at the first character that does not fit and falls back to 0, while NumericValue moves an
 * index through sign, digits, fraction and exponent and gives nothing unless it reaches the end of
 * the text.
 */
#include "core/numeric_text.h"

#include <charconv>
#include <string>

namespace tz {

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Converts ASCII number text that has already been checked; a leading "+" is dropped because
// from_chars does not take it. The conversion is independent of the locale.
std::optional<double> Convert(std::string number) {
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A value out of range sets the error; the end check refuses a number converted only in part.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// Appends the digits starting at `at` to `out`; returns how many there were.
std::size_t TakeDigits(std::u16string_view text, std::size_t& at, std::string& out) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) out.push_back(static_cast<char>(text[at++]));
  return at - start;
}

}  // namespace

double Val(std::u16string_view text) {
  std::string number;
  bool point = false;
  bool digits = false;
  for (const char16_t c : text) {
    // So "1 2" reads as 12.
    if (c == u' ') continue;
    // A sign counts only before anything else is taken: "5-3" stops at the minus and gives 5.
    if ((c == u'+' || c == u'-') && number.empty()) {
      number.push_back(static_cast<char>(c));
    } else if (IsDigit(c)) {
      number.push_back(static_cast<char>(c));
      digits = true;
    } else if (c == u'.' && !point) {
      number.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return Convert(number).value_or(0);
}

std::optional<double> NumericValue(std::u16string_view text) {
  std::size_t at = text.find_first_not_of(u' ');
  const std::size_t last = text.find_last_not_of(u' ');
  if (at == std::u16string_view::npos) return std::nullopt;
  // Only the trailing blanks are cut, so the index found above stays valid.
  text = text.substr(0, last + 1);

  std::string number;
  if (text[at] == u'+' || text[at] == u'-') number.push_back(static_cast<char>(text[at++]));
  std::size_t mantissa_digits = TakeDigits(text, at, number);
  if (at < text.size() && text[at] == u'.') {
    number.push_back('.');
    ++at;
    mantissa_digits += TakeDigits(text, at, number);
  }
  // Digits on one side of the point are enough: ".5" and "5." pass, "." does not.
  if (mantissa_digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
    number.push_back('e');
    ++at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
      number.push_back(static_cast<char>(text[at++]));
    if (TakeDigits(text, at, number) == 0) return std::nullopt;
  }
  // Anything left over refuses the whole text, such as the inner blank of "1 2" or the comma of
  // "1,000".
  if (at != text.size()) return std::nullopt;
  return Convert(number);
}

}  // namespace tz
