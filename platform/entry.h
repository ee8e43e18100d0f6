// The program's entry into its platform: each backend starts its toolkit, connects itself, runs
// `entry` and then its event loop until the program ends.
#pragma once

namespace tz::platform {

// Returns the process's exit status.
int Run(int argc, char** argv, void (*entry)());

}  // namespace tz::platform
