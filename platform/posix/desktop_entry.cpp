/*
 * Builds the text of a freedesktop launcher from UTF-8 values. Write refuses what the format
 * cannot carry, quotes the program and its argument for the Exec line, and then escapes the values
 * for the file as a whole. Quoting comes before escaping because a reader of the file undoes the
 * two in reverse.
 */
#include "platform/posix/desktop_entry.h"

#include <algorithm>

namespace tz::platform::desktop {

namespace {

bool IsUnsupportedControl(char c) {
  // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control below
  // 0x20.
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
}

// The escapes of a string value; blanks at either end become \s, which the file's reader would
// otherwise drop.
std::string EscapeValue(std::string_view value) {
  const std::size_t first = value.find_first_not_of(' ');
  const std::size_t last = value.find_last_not_of(' ');
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // In a value of blanks alone `first` is npos and each becomes \s; otherwise inner blanks stay,
    // so " a b" gives "\sa b".
    if (c == ' ' && (first == std::string_view::npos || i < first || i > last))
      out += "\\s";
    else if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// A label for Name and Comment: control characters become spaces.
std::string Label(std::string value) {
  std::replace_if(value.begin(), value.end(), IsUnsupportedControl, ' ');
  return value;
}

bool Representable(std::string_view value) {
  return std::none_of(value.begin(), value.end(), IsUnsupportedControl);
}

}  // namespace

std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    // A single '%' would start a field code such as %f.
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

std::optional<std::string> Write(const Launcher& launcher) {
  // Name and comment are not tested, since Label can blank out their control characters; in these
  // values a changed byte would name something else.
  if (!Representable(launcher.program) || !Representable(launcher.path) ||
      !Representable(launcher.icon) || (launcher.argument && !Representable(*launcher.argument)))
    return std::nullopt;
  std::string exec = QuoteExecArgument(launcher.program);
  if (launcher.argument) exec += ' ' + QuoteExecArgument(*launcher.argument);
  std::string out = "[Desktop Entry]\nType=Application\n";
  out += "Name=" + EscapeValue(Label(launcher.name)) + '\n';
  if (!launcher.comment.empty()) out += "Comment=" + EscapeValue(Label(launcher.comment)) + '\n';
  // The second layer doubles the backslashes of the first: a$b is quoted as "a\$b" and stands in
  // the file as "a\\$b".
  out += "Exec=" + EscapeValue(exec) + '\n';
  if (!launcher.path.empty()) out += "Path=" + EscapeValue(launcher.path) + '\n';
  out += "Icon=" + EscapeValue(launcher.icon) + '\n';
  out += "Terminal=false\n";
  out += std::string(kWrittenByTazel) + '\n';
  return out;
}

}  // namespace tz::platform::desktop
