/*
 * Follows a start's argument to the picture it will restore: the argument names a data file, whose
 * record names the picture and its frame's corner; if either file is missing or the record is
 * unreadable, the answer is empty.
 */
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

platform::StartupPicture StartupPictureOf(const Text& app_path, const Text& command_line) {
  const Text name = text::Trim(command_line);
  const Text data_file = DataFileOfArgument(DataFolderOfProgram(app_path), name);
  if (name.empty() || !platform::FileExists(data_file)) return {};
  const std::optional<RawFrameData> raw = ReadFrameDataFile(data_file);
  if (!raw || !platform::FileExists(raw->picture_path)) return {};
  const std::optional<FrameGeometry> geometry = ReadGeometry(raw->geometry);
  // Invalid geometry costs only the corner; the picture is still returned.
  if (!geometry) return {raw->picture_path, std::nullopt};
  return {raw->picture_path, platform::PixelPoint{geometry->left, geometry->top}};
}

}  // namespace tz
