#include "dialogs/file_choosers.h"

namespace tz {

void BrowseForOpenFile(Text& path, std::int16_t) {
  path.clear();
}

void BrowseForSaveFile() {}

Text GetParentFolder(Text) {
  return {};
}

}  // namespace tz
