// Numbers written as text, read the two ways the program needs: leniently, as the forms runtime's
// Val reads a number at the start of a text, and strictly, as the test that a whole field is a
// number.
#pragma once

#include <optional>
#include <string_view>

namespace tz {

// The number at the start of `text`: blanks are ignored wherever they stand, then an optional
// sign, digits and at most one decimal point are taken up to the first other character. Text
// that starts with no number gives 0.
double Val(std::u16string_view text);

// The value of `text` when the whole of it is one decimal number: blanks around it, an optional
// sign, digits with an optional decimal point and fraction, an optional exponent ("1e2",
// "-0.5E+3"). Empty for anything else, and for a number beyond the range of a double.
std::optional<double> NumericValue(std::u16string_view text);

}  // namespace tz
