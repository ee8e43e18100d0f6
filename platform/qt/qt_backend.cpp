#include "platform/entry.h"

#include <QApplication>
#include <QFont>
#include <QTranslator>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/posix/posix_shell.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_exit.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_map_watch.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_scaling.h"
#include "platform/qt/qt_translation.h"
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

// Starts decoding the picture that the start will restore first, while Qt starts, fitted to the
// X screen that Qt will report (on the xcb platform); null when there is no such picture.
std::unique_ptr<PicturePrefetch> StartPrefetch(platform::StartupPictureFn startup_picture,
                                               const std::string& command_line) {
  if (startup_picture == nullptr || qgetenv("QT_QPA_PLATFORM") != "xcb") return nullptr;
  // The frame data file is read here, before Qt starts any thread; that also settles the code
  // page that the worker reads when it opens the picture.
  const Text path = startup_picture(ExecutableFolder(), text::FromFileName(command_line));
  if (path.empty()) return nullptr;
  return std::make_unique<PicturePrefetch>(path, XScreenSize);
}

}  // namespace

}  // namespace tz::qt

namespace tz::platform {

using namespace tz::qt;

int Run(int argc, char** argv, void (*entry)(), StartupPictureFn startup_picture) {
  PrepareEnvironment();
  // The code page is the locale's as the program was started, read before the toolkit sets a
  // locale of its own.
  text::CodePage();
  const std::string command_line = CommandLineText(argc, argv);
  // The environment is changed before the worker starts and put back only after it has ended:
  // a variable set while another thread reads one (xcb and libjpeg read theirs) can crash it.
  DevicePixels device_pixels;
  std::unique_ptr<PicturePrefetch> prefetch = StartPrefetch(startup_picture, command_line);
  // The toolkit sees no arguments of ours: a frame data file's name is never taken for one of
  // its options.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication::setApplicationName(QStringLiteral("tazel"));
  QApplication app(qt_argc, qt_argv);
  InstallExitHandlers();
  AskNotToBeRestarted();
  InstallMapWatch();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(ToQFont(forms::Font{}));
  QTranslator translator;
  LoadToolkitTranslation(translator);

  QtRuntime runtime(command_line);
  runtime.SetPrefetch(std::move(prefetch));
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
  runtime.SetPrefetch(nullptr);
  device_pixels.Restore();  // for the programs that help starts
  const int status = runtime.Ended() ? 0 : QApplication::exec();
  platform::Connect({});
  return status;
}

}  // namespace tz::platform
