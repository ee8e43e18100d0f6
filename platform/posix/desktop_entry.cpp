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

// `value` as one word for sh: in single quotes, each single quote written as '\''.
std::string ShellQuoted(std::string_view value) {
  std::string out = "'";
  for (char c : value) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Folder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The Exec value. GLib looks for the program named by its first word before it reads "%%" as
// '%', and dex never reads "%%" as '%': a program whose path holds '%' is started by sh, as
// ./NAME in the working folder, which the Path key gives as it stands.
std::string ExecValue(const Launcher& launcher) {
  const bool percent = launcher.program.find('%') != std::string::npos;
  if (percent && !launcher.path.empty() && Folder(launcher.program) == launcher.path &&
      FileName(launcher.program).find('%') == std::string_view::npos) {
    std::string script = "exec ./" + std::string(FileName(launcher.program));
    if (launcher.argument) script += ' ' + ShellQuoted(*launcher.argument);
    return "sh -c " + QuoteExecArgument(script);
  }
  std::string exec = QuoteExecArgument(launcher.program);
  if (launcher.argument) exec += ' ' + QuoteExecArgument(*launcher.argument);
  return exec;
}

// The Exec key's raw value in the [Desktop Entry] group.
std::optional<std::string_view> ExecValueOf(std::string_view entry) {
  bool in_group = false;
  while (!entry.empty()) {
    const std::size_t end = entry.find('\n');
    std::string_view line = entry.substr(0, end);
    entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      in_group = line == "[Desktop Entry]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!in_group || equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    while (key.ends_with(' ')) key.remove_suffix(1);
    if (key != "Exec") continue;
    std::string_view value = line.substr(equals + 1);
    while (value.starts_with(' ')) value.remove_prefix(1);
    return value;
  }
  return std::nullopt;
}

// A string value's escapes undone: \s \n \t \r \\; any other backslash stays.
std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
    if (value[i] != '\\' || std::string_view("sntr\\").find(next) == std::string_view::npos) {
      out += value[i];
      continue;
    }
    ++i;
    switch (next) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += '\\';
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> ExecArguments(std::string_view entry) {
  const std::optional<std::string_view> raw = ExecValueOf(entry);
  if (!raw) return std::nullopt;
  const std::string exec = UnescapeValue(*raw);
  std::vector<std::string> words;
  std::optional<std::string> word;
  bool quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (word) words.push_back(std::move(*word));
      word.reset();
      continue;
    }
    if (!word) word.emplace();
    const char next = i + 1 < exec.size() ? exec[i + 1] : '\0';
    // A quoted backslash escape and "%%" each stand for their second character.
    const bool escape =
        (quoted && c == '\\' && std::string_view("\"`$\\").find(next) != std::string_view::npos) ||
        (c == '%' && next == '%');
    if (c == '"') {
      quoted = !quoted;
    } else if (escape) {
      *word += exec[++i];
    } else {
      *word += c;
    }
  }
  if (quoted) return std::nullopt;
  if (word) words.push_back(std::move(*word));
  return words;
}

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
  if (!Representable(launcher.program) || !Representable(launcher.path) ||
      !Representable(launcher.icon) || (launcher.argument && !Representable(*launcher.argument)))
    return std::nullopt;
  const std::string exec = ExecValue(launcher);
  std::string out = "[Desktop Entry]\nType=Application\n";
  out += "Name=" + EscapeValue(Label(launcher.name)) + '\n';
  if (!launcher.comment.empty()) out += "Comment=" + EscapeValue(Label(launcher.comment)) + '\n';
  out += "Exec=" + EscapeValue(exec) + '\n';
  if (!launcher.path.empty()) out += "Path=" + EscapeValue(launcher.path) + '\n';
  out += "Icon=" + EscapeValue(launcher.icon) + '\n';
  out += "Terminal=false\n";
  out += std::string(kWrittenByTazel) + '\n';
  return out;
}

}  // namespace tz::platform::desktop
