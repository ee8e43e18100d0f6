// Where the frame data files live: the program's own folder when the user can write it (a
// per-user install, a build folder), else the user's own data folder (a program installed for
// the whole system). Every use of a folder for frame data goes through DataDir.
#pragma once

#include "platform/text.h"

namespace tz {

// The folder of the frame data files, Main's DataDir: `program_folder` when it is writable,
// else `user_data_folder`.
Text DataFolderFor(const Text& program_folder, bool program_folder_writable,
                   const Text& user_data_folder);
// DataFolderFor with the system's answers, for a start that has no backend yet; `app_path` as
// the runtime gives it.
Text DataFolderOfProgram(const Text& app_path);
// The frame data file that a command-line argument names: an absolute path as it stands, else
// the argument as a name in `data_folder`.
Text DataFileOfArgument(const Text& data_folder, const Text& argument);
// Makes DataDir when it is missing (the first save, the first shortcut); false when it cannot.
bool MakeDataFolder();

}  // namespace tz
