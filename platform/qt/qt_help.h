#pragma once

#include "platform/help.h"

namespace tz::qt {

class QtHelp : public platform::Help {
 public:
  BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) override;
};

}  // namespace tz::qt
