#include "core/data_file_numbering.h"

#include <string>

#include "core/numbers.h"
#include "core/numeric_text.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tz {

namespace {

// The two characters that stand before ".tzd" in a name of that form: the first two of its
// last six.
double NumberOfName(const Text& name) {
  const std::size_t start = name.size() > 6 ? name.size() - 6 : 0;
  return Val(std::u16string_view(name).substr(start, 2));
}

// `number` with at least two digits, the sign before them ("07", "100", "-03").
Text TwoDigits(std::int32_t number) {
  std::string digits = std::to_string(number < 0 ? -static_cast<std::int64_t>(number)
                                                 : static_cast<std::int64_t>(number));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  if (number < 0) digits.insert(digits.begin(), '-');
  return text::FromUtf8(digits);
}

}  // namespace

Text NextDataFileName(const std::vector<Text>& names) {
  if (names.empty()) return u"TData01.tzd";
  std::int32_t largest = CLng(NumberOfName(names.front()));
  for (const Text& name : names) {
    const double value = NumberOfName(name);
    if (value > largest) largest = CLng(value);
  }
  return u"TData" + TwoDigits(largest + 1) + u".tzd";
}

Text ProposeDataFileName(const Text& folder) {
  // The separator after the folder keeps the root (empty text) the root, not the current folder.
  return NextDataFileName(platform::ListFiles(folder + platform::kPathSeparator, kDataFilePattern));
}

}  // namespace tz
