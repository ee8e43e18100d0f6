/*
 * Moves one index through the bytes up to a delimiter, copies the text before it and steps past
 * it. A read stopped by the cut end gives nothing, as its text may be incomplete.
 */
#include "core/field_reader.h"

namespace tz {

void FieldReader::SkipLineEnd() {
  // CR LF counts as one line end; callers check that a byte is left.
  if (bytes_[at_++] == '\r' && !AtEnd() && bytes_[at_] == '\n') ++at_;
}

std::optional<std::string> FieldReader::ReadLine() {
  const std::size_t start = at_;
  while (!AtEnd() && !IsLineEnd()) ++at_;
  if (!Finished()) return std::nullopt;
  std::string line(bytes_.substr(start, at_ - start));
  if (!AtEnd()) SkipLineEnd();
  return line;
}

std::optional<std::string> FieldReader::ReadField() {
  while (!AtEnd() && bytes_[at_] == ' ') ++at_;
  const std::size_t start = at_;
  while (!AtEnd() && bytes_[at_] != ',' && !IsLineEnd()) ++at_;
  if (!Finished()) return std::nullopt;
  std::string field(bytes_.substr(start, at_ - start));
  while (!field.empty() && field.back() == ' ') field.pop_back();
  if (!AtEnd()) {
    if (bytes_[at_] == ',') {
      ++at_;
    } else {
      SkipLineEnd();
    }
  }
  return field;
}

}  // namespace tz
