// Where the program may keep its data files: whether a folder can be written, the user's own
// folder for the program's data, and making a folder with its parents.
#pragma once

#include "platform/text.h"

namespace tz::platform {

// True when the current user may create files in the existing folder `folder`.
bool FolderWritable(const Text& folder);
// The user's own folder for the program's data; it need not exist yet. $XDG_DATA_HOME/tazel,
// else ~/.local/share/tazel; on Windows %LOCALAPPDATA%\Tazel.
Text UserDataFolder();
// Makes `folder` and its missing parents (only the user may enter those it makes on Linux);
// true when it is a folder afterwards.
bool MakeFolders(const Text& folder);

}  // namespace tz::platform
