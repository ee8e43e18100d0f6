// A file dropped on the frame from the desktop: a frame data file is restored, any other file
// is loaded as a picture, each as its menu command does after its dialog.
#pragma once

#include <vector>

#include "platform/text.h"

namespace tz {

// Takes the first of the files dropped (full paths); a frame data file is known by its ".tzd"
// name, whatever its case.
void LoadDroppedFiles(const std::vector<Text>& paths);

}  // namespace tz
