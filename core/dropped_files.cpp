#include "core/dropped_files.h"

#include "core/frame_data.h"
#include "core/module_tazel.h"
#include "core/picture_loading.h"
#include "platform/files.h"

namespace tz {

void LoadDroppedFiles(const std::vector<Text>& paths) {
  if (paths.empty()) return;
  const Text& path = paths.front();
  if (platform::MatchesPattern(path, u"*.tzd")) {
    DataFilePath = path;
    LoadFrameData(0);  // the file is chosen already; its checks and messages are the menu's
  } else {
    LoadPictureFrom(path);
  }
}

}  // namespace tz
