#include "platform/entry.h"

#include <QApplication>
#include <QFont>
#include <string>

#include "platform/backend.h"
#include "platform/posix/posix_shell.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_scaling.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_windows.h"

namespace tz::qt {

namespace {

// The command-line text after the program's name: the arguments joined by single spaces.
std::string CommandLineText(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Wayland lets no client place itself or choose its layer: ask for X11 (XWayland there) unless
// the user chose a platform. The window class is the program's name, whatever its file is named.
void PrepareEnvironment() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  if (qEnvironmentVariableIsEmpty("RESOURCE_NAME")) qputenv("RESOURCE_NAME", "tazel");
}

}  // namespace

}  // namespace tz::qt

namespace tz::platform {

using namespace tz::qt;

int Run(int argc, char** argv, void (*entry)()) {
  PrepareEnvironment();
  // The toolkit sees no arguments of ours: a frame data file's name is never taken for one of
  // its options.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication::setApplicationName(QStringLiteral("tazel"));
  DevicePixels device_pixels;
  QApplication app(qt_argc, qt_argv);
  device_pixels.Restore();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(ToQFont(forms::Font{}));

  QtRuntime runtime(CommandLineText(argc, argv));
  QtForms forms;
  QtWindows windows;
  QtHelp help;
  platform::PosixShell shell;
  QtDialogs dialogs;
  platform::BackendTable table = platform::Backend();
  table.runtime = &runtime;
  table.forms = &forms;
  table.windows = &windows;
  table.help = &help;
  table.shell = &shell;
  table.dialogs = &dialogs;
  platform::Connect(table);

  entry();
  const int status = runtime.Ended() ? 0 : QApplication::exec();
  platform::Connect({});
  return status;
}

}  // namespace tz::platform
