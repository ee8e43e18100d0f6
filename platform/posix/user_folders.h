// The current user's desktop and autostart folders, as the freedesktop conventions place them.
// Paths are native (file-system bytes).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tz::platform::posix {

// $HOME, else the password database's home; empty when neither is known.
std::string HomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string ConfigFolder();

// The value of XDG_<key>_DIR in the text of a user-dirs.dirs file: "$HOME/..." relative to
// `home`, or an absolute path; nullopt when the file does not set it in either form.
std::optional<std::string> UserDirFromFile(std::string_view file_text, std::string_view key,
                                           std::string_view home);

// The desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs in the config folder, else the
// variable XDG_DESKTOP_DIR, else ~/Desktop.
std::string DesktopFolder();
// The autostart folder: autostart in the config folder.
std::string AutostartFolder();
// The system's autostart folders: autostart in each absolute folder of $XDG_CONFIG_DIRS, or in
// /etc/xdg when it names none.
std::vector<std::string> SystemAutostartFolders();
// Whether `folder` is one whose launchers a desktop starts at log-on: the user's autostart
// folder or a system one, however the path names it.
bool IsAutostartFolder(const std::string& folder);

}  // namespace tz::platform::posix
