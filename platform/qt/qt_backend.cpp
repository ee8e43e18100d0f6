#include "platform/entry.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/posix/posix_shell.h"
#include "platform/qt/platform_choice.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_exit.h"
#include "platform/qt/qt_focus_watch.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_log.h"
#include "platform/qt/qt_map_effect_watch.h"
#include "platform/qt/qt_map_watch.h"
#include "platform/qt/qt_monitor_watch.h"
#include "platform/qt/qt_popup_placement.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_scaling.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_windows.h"

namespace tz::qt {

namespace {

// The command-line text: the arguments joined by single spaces.
std::string CommandLineText(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += arguments[i];
  }
  return line;
}

// Sets the platform the toolkit starts on (see ChoosePlatform); false, after saying why, when
// there is none it could start on. The window class is the program's name, whatever its file
// is named.
bool PrepareEnvironment(const std::string& asked_platform) {
  const PlatformChoice choice = ChoosePlatform(ReadPlatformFacts(asked_platform));
  if (!choice.failure.empty()) {
    std::fprintf(stderr, "tazel: %s\n", choice.failure.c_str());
    return false;
  }
  if (!choice.notice.empty()) LogOnce(choice.notice);
  qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
  if (qEnvironmentVariableIsEmpty("RESOURCE_NAME")) qputenv("RESOURCE_NAME", "tazel");
  return true;
}

// Starts decoding the picture that the start will restore first, while Qt starts, fitted to the
// monitor that its frame will stand on (on the xcb platform); null when there is no such picture.
std::unique_ptr<PicturePrefetch> StartPrefetch(platform::StartupPictureFn startup_picture,
                                               const std::string& command_line) {
  if (startup_picture == nullptr || qgetenv("QT_QPA_PLATFORM") != "xcb") return nullptr;
  // The frame data file is read here, before Qt starts any thread; that also settles the code
  // page that the worker reads when it opens the picture.
  const platform::StartupPicture picture =
      startup_picture(ExecutableFolder(), text::FromFileName(command_line));
  if (picture.path.empty()) return nullptr;
  return std::make_unique<PicturePrefetch>(
      picture.path, [corner = picture.corner] { return XMonitorSize(corner); });
}

// Qt aborts, advising a reinstall, when it cannot open the display of its xcb platform: say
// what is wrong in one line instead. Other platforms (wayland, offscreen) find their own
// display and are left to Qt.
bool XDisplayOpens() {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!opened) {
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "tazel: cannot open the X display %s\n",
                 display.isEmpty() ? "(DISPLAY is not set)" : ("\"" + display + "\"").constData());
  }
  return opened;
}

// The toolkit's own settings (the file dialog's history, for one) under the program's name,
// $XDG_CONFIG_HOME/tazel, rather than a file of the toolkit's own beside other programs'.
void KeepToolkitSettingsOwn() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/tazel");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace

}  // namespace tz::qt

namespace tz::platform {

using namespace tz::qt;

int Run(int argc, char** argv, void (*entry)(), StartupPictureFn startup_picture,
        CommandOptionFn command_option) {
  // Qt's own `-platform NAME` before the frame data file's name chooses the platform.
  std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  const std::string asked_platform = TakePlatformOption(arguments);
  const std::string command_line = CommandLineText(arguments);
  // --help and --version need no display, nor any platform to start on.
  if (command_option != nullptr) {
    const int answered = command_option(ExecutableFolder(), text::FromFileName(command_line));
    if (answered >= 0) return answered;
  }
  if (!PrepareEnvironment(asked_platform) || !XDisplayOpens()) return 1;
  // The code page is the locale's as the program was started, read before the toolkit sets a
  // locale of its own.
  text::CodePage();
  // The environment is changed before the worker starts and put back only after it has ended:
  // a variable set while another thread reads one (xcb and libjpeg read theirs) can crash it.
  DevicePixels device_pixels;
  std::unique_ptr<PicturePrefetch> prefetch = StartPrefetch(startup_picture, command_line);
  // The toolkit sees no arguments of ours: a frame data file's name is never taken for one of
  // its options.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication::setApplicationName(QStringLiteral("tazel"));
  QApplication::setOrganizationName(QStringLiteral("tazel"));
  KeepToolkitSettingsOwn();
  QApplication app(qt_argc, qt_argv);
  InstallExitHandlers();
  AskNotToBeRestarted();
  InstallMapWatch();
  InstallMapEffectWatch();
  InstallMonitorWatch();
  InstallPopupPlacement();
  InstallFocusWatch();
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
