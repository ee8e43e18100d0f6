// The system's own shell (special folders and link files) on each platform; the fake backend
// writes real link files through it into folders the tests choose.
#pragma once

#ifdef _WIN32
#include "platform/win32/system/win32_shell.h"
namespace tz::platform {
using SystemShell = ::win32::Win32Shell;
}
#else
#include "platform/posix/posix_shell.h"
namespace tz::platform {
using SystemShell = PosixShell;
}
#endif
