// The help stand-in: there is no help viewer of that kind on this system, so the contents are
// the help file opened with the desktop's handler for it, or the manual beside it in a browser.
#pragma once

#include <sys/types.h>

#include <vector>

#include "platform/help.h"

namespace tz::qt {

class QtHelp : public platform::Help {
 public:
  // HELP_CONTENTS runs `xdg-open`, found on PATH, on the help file when it exists, else on the
  // HTML manual of the same name beside it; false when there is neither or the opener cannot be
  // run. HELP_QUIT ends what those openers started that still runs, and is always accepted.
  BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) override;

 private:
  BOOL OpenContents(const char* help_file);
  void CloseOpened();

  // Each opener leads a process group of its own, which holds the viewer it starts in the
  // foreground. Leaders are reaped only when help closes, so that no group id is reused before.
  std::vector<pid_t> opened_groups_;
};

}  // namespace tz::qt
