// The picture that a start restores first, known from the command line before any window
// exists, so that a backend can decode it while its toolkit starts.
#pragma once

#include "platform/entry.h"
#include "platform/text.h"

namespace tz {

// The program's folder as Main keeps it: the application's folder without a trailing separator.
Text ProgramFolder(Text app_path);

// The picture path in the first line of the frame data file that `command_line` names in the
// program's folder, as Main and LoadFrameData read it, and the frame's corner from its line 2
// (none when that is invalid, as the default frame then shows the picture on the primary
// monitor); an empty path when there is no argument or the file cannot be read as frame data.
// Reads the file and nothing else: no state is set.
platform::StartupPicture StartupPictureOf(const Text& app_path, const Text& command_line);

}  // namespace tz
