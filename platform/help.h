// The help system: opens a help file's contents and closes what was opened.
//
// | the logic calls        | Qt (qt_help.cpp)                                  | fake         |
// | ---------------------- | ------------------------------------------------- | ------------ |
// | WinHelpA HELP_CONTENTS | the help file to xdg-open, detached; else the     | recorded;    |
// |                        | manual (.html of the same name) in a help window  | accepted     |
// |                        | of the program's own, opened once                 |              |
// | WinHelpA HELP_QUIT     | closes that help window, only that                | recorded     |
//
// Win32 opens the help file, else the manual, with its kind's handler (ShellExecuteEx), and
// HELP_QUIT closes what it opened.
#pragma once

#include "platform/types.h"

namespace tz::platform {

constexpr UINT HELP_QUIT = 2;
constexpr UINT HELP_CONTENTS = 3;

class Help {
 public:
  virtual ~Help() = default;
  // `help_file` as the file system holds it (text::ToFileName). Non-zero when the command was
  // accepted.
  virtual BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) = 0;
};

BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data);

}  // namespace tz::platform
