// The freedesktop launcher (.desktop file) that stands beside each shell link, so that a link on
// the desktop or in the autostart folder really starts its target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tz::platform::desktop {

// The launcher's values in UTF-8. An empty comment or path is left out.
struct Launcher {
  std::string name;
  std::string comment;
  std::string program;
  std::optional<std::string> argument;
  std::string path;
  std::string icon;
};

// One argument of an Exec value: in double quotes, with '"', '`', '$' and '\' escaped by a
// backslash and '%' doubled, so that it reaches the program whole and as written.
std::string QuoteExecArgument(std::string_view argument);

// The line that marks a launcher as one the program wrote.
inline constexpr std::string_view kWrittenByTazel = "X-Tazel-Shortcut=true";

// The launcher file's text, marked as the program's; nullopt when a value holds a control character
// that the format cannot carry (anything below U+0020 but tab, newline and carriage return).
std::optional<std::string> Write(const Launcher& launcher);

// The command of a launcher file's Exec key in its [Desktop Entry] group, as the Desktop Entry
// rules read it: the string's escapes, then words in double quotes with their backslash escapes
// or bare, "%%" as '%' (other field codes stand as written); nullopt when there is no such key or
// its quotes do not close.
std::optional<std::vector<std::string>> ExecArguments(std::string_view entry);

}  // namespace tz::platform::desktop
