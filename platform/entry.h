// The program's entry into its platform: each backend starts its toolkit, connects itself, runs
// `entry` and then its event loop until the program ends.
#pragma once

#include <optional>

#include "platform/screen.h"
#include "platform/text.h"

namespace tz::platform {

// The picture that `entry` will load first (empty text for none), and the point of the desktop
// whose monitor (MonitorAt) it is loaded for: the top-left corner of the frame that will show it.
struct StartupPicture {
  Text path;
  std::optional<PixelPoint> corner;
};

// Names the start's first picture from the application's folder and the command-line text as
// the runtime gives them.
using StartupPictureFn = StartupPicture (*)(const Text& app_path, const Text& command_line);

// Answers an option of the command-line text (--help) before the toolkit starts, from the
// application's folder as the runtime gives it; returns the exit status, or -1 to start.
using CommandOptionFn = int (*)(const Text& app_path, const Text& command_line);

// Returns the process's exit status. A backend may ask `startup_picture` before its toolkit
// starts and decode that picture meanwhile, for the monitor at its corner, to serve the
// runtime's first LoadPicture of it with that bound. It asks `command_option` first, where its
// program has a standard output to answer on.
int Run(int argc, char** argv, void (*entry)(), StartupPictureFn startup_picture = nullptr,
        CommandOptionFn command_option = nullptr);

}  // namespace tz::platform
