// The help system: opens a help file's contents and closes what was opened.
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
