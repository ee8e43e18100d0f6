// Help on Windows: the help file, or else the manual of the same name with ".html" beside it,
// opened with the system's handler for its kind. The call returns at once, so the frame keeps
// working while help is open; closing help closes the windows of what it started.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

class Win32Help : public tz::platform::Help {
 public:
  Win32Help() = default;
  ~Win32Help() override;
  Win32Help(const Win32Help&) = delete;
  Win32Help& operator=(const Win32Help&) = delete;

  // HELP_CONTENTS opens the help file when it exists and its kind has a handler, else the
  // manual; false when neither opens. While a program that help started still runs, it is
  // brought forward instead of starting another. HELP_QUIT asks the programs that help started and
  // that still run to close their windows, and is always accepted.
  tz::BOOL WinHelpA(tz::HWND hwnd, const char* help_file, tz::UINT command,
                    std::uintptr_t data) override;

 private:
  bool Open(HWND owner, const std::wstring& file);
  bool BringForward();
  void CloseOpened();

  std::vector<HANDLE> opened_;  // the processes that help started, until help closes
};

}  // namespace tz::win32
