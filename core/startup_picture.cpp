#include "core/startup_picture.h"

#include "core/data_folder.h"
#include "core/frame_data.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tz {

Text ProgramFolder(Text app_path) {
  if (!app_path.empty() && app_path.back() == platform::kPathSeparator) app_path.pop_back();
  return app_path;
}

Text StartupPicturePath(const Text& app_path, const Text& command_line) {
  const Text name = text::Trim(command_line);
  const Text data_file = DataFileOfArgument(DataFolderOfProgram(app_path), name);
  if (name.empty() || !platform::FileExists(data_file)) return Text();
  const std::optional<RawFrameData> raw = ReadFrameDataFile(data_file);
  return raw && platform::FileExists(raw->picture_path) ? raw->picture_path : Text();
}

}  // namespace tz
