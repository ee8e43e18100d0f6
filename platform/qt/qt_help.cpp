#include "platform/qt/qt_help.h"

namespace tz::qt {

BOOL QtHelp::WinHelpA(HWND, const char*, UINT command, std::uintptr_t) {
  // Closing help always succeeds; opening needs a help viewer, which comes later.
  return command == platform::HELP_QUIT ? TRUE : FALSE;
}

}  // namespace tz::qt
