// Entry into the Qt backend. This header is free of Qt so that the program's main can use it.
#pragma once

namespace tz::qt {

// Starts the toolkit, connects the Qt backend, runs `entry` and then the event loop until the
// program ends. Returns the process's exit status.
int Run(int argc, char** argv, void (*entry)());

}  // namespace tz::qt
