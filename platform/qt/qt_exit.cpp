#include "platform/qt/qt_exit.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>

#include "platform/qt/x11.h"

namespace tz::qt {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
int signal_pipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop reads the number and acts on it.
void OnSignal(int number) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// The signal's default action, so that whoever sent it sees the program ended by it. Nothing
// is torn down: the X server drops the windows with the connection, and no file is open.
[[noreturn]] void EndBySignal(int number) {
  signal(number, SIG_DFL);
  raise(number);
  _exit(128 + number);
}

// The toolkit and Xlib call exit() when the X connection breaks. The static objects' teardown
// that would follow unloads forms through the dead connection: end before it, as a log-off
// ends every program, with status 0.
void EndIfDisconnected() {
  if (x11::ConnectionBroken()) _exit(0);
}

}  // namespace

void InstallExitHandlers() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    unsigned char number = 0;
    if (read(signal_pipe[0], &number, 1) == 1) EndBySignal(number);
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int number : kEndingSignals) sigaction(number, &action, nullptr);
  std::atexit(EndIfDisconnected);
  x11::EndOnConnectionLoss();
}

void AskNotToBeRestarted() {
  // The hint goes to the session manager with every save it asks for, log-off included.
  const auto never = [](QSessionManager& manager) {
    manager.setRestartHint(QSessionManager::RestartNever);
  };
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, never);
  QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp, never);
}

}  // namespace tz::qt
