// Reads a text file's bytes as lines and comma-separated fields, the way the frame data file is
// read. Lines end at CR LF, CR or LF. Commas, blanks and line ends are single bytes that never
// stand inside a character of the code pages in use (CP932 trail bytes start at 0x40), so the
// bytes are split before they are converted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tz {

class FieldReader {
 public:
  // `bytes` is the whole file, or only its start when `whole` is false; then a read that runs
  // into the end of `bytes` fails, since the file goes on beyond it.
  FieldReader(std::string_view bytes, bool whole) : bytes_(bytes), whole_(whole) {}

  // True when nothing is left to read.
  bool AtEnd() const { return at_ == bytes_.size(); }
  // The rest of the current line, everything up to its end; the reader goes past the line end.
  std::optional<std::string> ReadLine();
  // One field: blanks before it skipped, its text up to a comma or a line end, blanks after it
  // dropped; the reader goes past that comma or line end. An empty line gives an empty field.
  std::optional<std::string> ReadField();

 private:
  bool IsLineEnd() const { return bytes_[at_] == '\r' || bytes_[at_] == '\n'; }
  void SkipLineEnd();
  // False when the read stopped at the cut end of a file that goes on.
  bool Finished() const { return whole_ || !AtEnd(); }

  std::string_view bytes_;
  bool whole_;
  std::size_t at_ = 0;
};

}  // namespace tz
