// The options a command is expected to answer: --help and --version, on standard output and
// before any window or display is needed.
#pragma once

#include "platform/text.h"

namespace tz {

// Answers the command-line text when it is "--help" or "--version" (blanks trimmed) and no
// frame data file of that name exists, where Main would look for one; returns the exit status
// then, and -1 for a command line that starts the program.
int AnswerCommandOption(const Text& app_path, const Text& command_line);

}  // namespace tz
