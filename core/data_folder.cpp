/*
 * Chooses the frame data folder and resolves command-line names against it without keeping state;
 * MakeDataFolder alone relies on DataDir, so Main must have filled that first.
 */
#include "core/data_folder.h"

#include "core/module_tazel.h"
#include "core/startup_picture.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tz {

Text DataFolderFor(const Text& program_folder, bool program_folder_writable,
                   const Text& user_data_folder) {
  return program_folder_writable ? program_folder : user_data_folder;
}

Text DataFolderOfProgram(const Text& app_path) {
  return DataFolderFor(ProgramFolder(app_path), platform::FolderWritable(app_path),
                       platform::UserDataFolder());
}

Text DataFileOfArgument(const Text& data_folder, const Text& argument) {
  return platform::IsAbsolutePath(argument) ? argument : platform::JoinPath(data_folder, argument);
}

bool MakeDataFolder() {
  // Creation is tried only when the folder is missing, so a repeated call on an existing one
  // succeeds.
  return platform::FolderExists(DataDir) || platform::MakeFolders(DataDir);
}

}  // namespace tz
