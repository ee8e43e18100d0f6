// The help stand-in: there is no help viewer of that kind on this system, so the contents are
// the help file opened with the desktop's handler for it, or else the HTML manual beside it shown
// in a help window of the program's own.
#pragma once

#include <QPointer>
#include <QTextBrowser>

#include "platform/help.h"

namespace tz::qt {

class QtHelp : public platform::Help {
 public:
  ~QtHelp() override;

  // HELP_CONTENTS hands the help file, when it exists, to `xdg-open` (found on PATH), detached
  // so that it is never the program's to reap or to end; else it shows the manual of the same
  // name with ".html" in the help window, raised and active, opened once; false when there is
  // neither or the opener cannot be run. HELP_QUIT closes the help window, and only that, and is
  // always accepted.
  BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) override;

  // The help window while it is open; null otherwise.
  QTextBrowser* Window() const { return window_; }

 private:
  BOOL OpenContents(const char* help_file);
  BOOL ShowManual(const QString& manual);
  void Close();

  QPointer<QTextBrowser> window_;
};

}  // namespace tz::qt
