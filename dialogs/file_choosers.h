// The program's own uses of the open and save dialogs.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace tz {

// Runs the open dialog for a picture (`kind` 0) or a frame data file (any other kind), starting
// in the folder of `path`, else in DataDir; `path` becomes the chosen full path, empty on cancel.
void BrowseForOpenFile(Text& path, std::int16_t kind);
// Runs the save dialog for a frame data file proposing DataFilePath; sets DataFilePath and
// DataFileName to the choice, both empty on cancel.
void BrowseForSaveFile();
// The text before the last path separator, trimmed; empty when there is none.
Text GetParentFolder(Text path);

}  // namespace tz
