// The Windows backend's entry: COM and the common controls, the areas connected, Main, and the
// message loop until the program ends.
#include "platform/backend.h"
#include "platform/entry.h"
#include "platform/win32/system/win32_shell.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_help.h"
#include "platform/win32/win32_runtime.h"
#include "platform/win32/win32_windows.h"

namespace tz::platform {

int Run(int, char**, void (*entry)(), StartupPictureFn, CommandOptionFn) {
  // Comes before the areas are used, since creating a shell link needs COM on this thread.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  // The areas live in this function's frame and the table holds their addresses, so the table is
  // disconnected before they are destroyed.
  win32::Win32Runtime runtime;
  win32::Win32Forms forms;
  win32::Win32Windows windows;
  win32::Win32Help help;
  win32::Win32Dialogs dialogs;
  win32::Win32Shell shell;
  BackendTable table = Backend();
  table.runtime = &runtime;
  table.forms = &forms;
  table.windows = &windows;
  table.help = &help;
  table.dialogs = &dialogs;
  table.shell = &shell;
  Connect(table);

  entry();
  MSG message{};
  // Ended is asked first, so that a program that ended during entry does not wait for a message.
  // GetMessageW gives 0 on a quit message and -1 on an error; both stop the loop.
  while (!runtime.Ended() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (win32::Win32Forms::DialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Connect({});
  OleUninitialize();
  return 0;
}

}  // namespace tz::platform
