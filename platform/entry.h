// The program's entry into its platform: each backend starts its toolkit, connects itself, runs
// `entry` and then its event loop until the program ends.
#pragma once

#include "platform/text.h"

namespace tz::platform {

// Names the picture that `entry` will load first, from the application's folder and the
// command-line text as the runtime gives them; empty text for none.
using StartupPictureFn = Text (*)(const Text& app_path, const Text& command_line);

// Returns the process's exit status. A backend may ask `startup_picture` before its toolkit
// starts and decode that picture meanwhile, for the runtime's first LoadPicture of it.
int Run(int argc, char** argv, void (*entry)(), StartupPictureFn startup_picture = nullptr);

}  // namespace tz::platform
