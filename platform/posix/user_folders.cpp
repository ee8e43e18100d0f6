#include "platform/posix/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tz::platform::posix {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// On a mismatch `text` stays as it was; on a match it moves past the prefix, so chained calls walk
// along the line.
bool Consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// One line XDG_<key>_DIR="value", read as the file's own writer quotes it: a backslash keeps the
// character after it.
std::optional<std::string> ValueOfLine(std::string_view line, std::string_view key,
                                       std::string_view home) {
  line = SkipBlanks(line);
  if (!Consume(line, "XDG_") || !Consume(line, key) || !Consume(line, "_DIR")) return std::nullopt;
  line = SkipBlanks(line);
  if (!Consume(line, "=")) return std::nullopt;
  line = SkipBlanks(line);
  if (!Consume(line, "\"")) return std::nullopt;
  std::string value;
  if (Consume(line, "$HOME")) {
    // Only a slash or the closing quote may follow, so "$HOMEWORK/x" is refused rather than read
    // as the home folder plus "WORK/x".
    if (!line.empty() && line.front() != '/' && line.front() != '"') return std::nullopt;
    value = home;
  } else if (line.empty() || line.front() != '/') {
    return std::nullopt;
  }
  // With home /home/u, the value "$HOME/My\"Desk/" starts as /home/u, gains /My"Desk/ and loses
  // the final slash at the closing quote. A value of "/" keeps its slash, since trimming stops at
  // one character. Text after the closing quote is ignored.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      while (value.size() > 1 && value.back() == '/') value.pop_back();
      return value;
    }
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return {};
}

std::string ConfigFolder() {
  const std::string config = Environment("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return config;
  return HomeFolder() + "/.config";
}

std::optional<std::string> UserDirFromFile(std::string_view file_text, std::string_view key,
                                           std::string_view home) {
  std::optional<std::string> found;
  std::istringstream lines{std::string(file_text)};
  // The last line that sets the key wins, as when the shell reads the file.
  for (std::string line; std::getline(lines, line);) {
    // A line that does not parse leaves the earlier value in place.
    if (auto value = ValueOfLine(line, key, home)) found = std::move(value);
  }
  return found;
}

std::string DesktopFolder() {
  const std::string home = HomeFolder();
  std::ifstream file(ConfigFolder() + "/user-dirs.dirs");
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    // A file without a usable DESKTOP line falls through to the variable, just like a file that
    // cannot be opened.
    if (auto desktop = UserDirFromFile(text.str(), "DESKTOP", home)) return *desktop;
  }
  const std::string variable = Environment("XDG_DESKTOP_DIR");
  if (!variable.empty()) return variable;
  return home + "/Desktop";
}

std::string AutostartFolder() {
  return ConfigFolder() + "/autostart";
}

bool IsAutostartFolder(const std::string& folder) {
  struct stat wanted {};
  if (stat(folder.c_str(), &wanted) != 0) return false;
  std::vector<std::string> folders = SystemAutostartFolders();
  folders.push_back(AutostartFolder());
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& autostart) {
    struct stat info {};
    return stat(autostart.c_str(), &info) == 0 && info.st_dev == wanted.st_dev &&
           info.st_ino == wanted.st_ino;
  });
}

std::vector<std::string> SystemAutostartFolders() {
  std::vector<std::string> folders;
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string_view list = dirs != nullptr ? dirs : "";
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // Without a colon the count is npos, which takes the whole rest. The list "/a::b:/c" gives
    // /a/autostart and /c/autostart: the empty and the relative entries are skipped.
    const std::string_view folder = list.substr(0, colon);
    if (!folder.empty() && folder.front() == '/')
      folders.push_back(std::string(folder) + "/autostart");
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  if (folders.empty()) folders.push_back("/etc/xdg/autostart");
  return folders;
}

}  // namespace tz::platform::posix
