/*
 * Finds the user's data folder, creates folders with their missing parents, and tests whether a
 * folder can be written to, turning each path into its UTF-8 name for the system calls.
 */
#include "platform/data_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/posix/user_folders.h"

namespace tz::platform {

bool FolderWritable(const Text& folder) {
  const std::string native = text::ToFileName(folder);
  struct stat info {};
  // Creating a file in a folder takes search permission as well as write permission.
  return !native.empty() && stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         access(native.c_str(), W_OK | X_OK) == 0;
}

Text UserDataFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // A relative value is invalid by the base directory rules and is ignored.
  const std::string base = data_home != nullptr && data_home[0] == '/'
                               ? std::string(data_home)
                               : posix::HomeFolder() + "/.local/share";
  return text::FromFileName(base + "/tazel");
}

bool MakeFolders(const Text& folder) {
  const std::string native = text::ToFileName(folder);
  if (native.empty() || folder.find(u'\0') != Text::npos) return false;
  // Starts past a leading slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1)) {
    const std::string part = native.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  // EEXIST also comes for a plain file, so the last part is checked.
  return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace tz::platform
