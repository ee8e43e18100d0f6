#include "platform/qt/qt_help.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace tz::qt {

namespace {

// The help file itself when it exists, else the manual of the same name with ".html" beside it,
// else nothing.
std::string ContentsFile(const std::string& help_file) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path help(help_file);
  if (fs::is_regular_file(help, error)) return help_file;
  fs::path manual = help;
  manual.replace_extension(".html");
  if (fs::is_regular_file(manual, error)) return manual.string();
  return {};
}

// Runs `xdg-open file` from PATH as the leader of a new process group; 0 when it cannot run.
pid_t StartOpener(const std::string& file) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return 0;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::string program = "xdg-open";
  std::string argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? pid : 0;
}

}  // namespace

BOOL QtHelp::WinHelpA(HWND, const char* help_file, UINT command, std::uintptr_t) {
  if (command == platform::HELP_CONTENTS) return OpenContents(help_file);
  if (command == platform::HELP_QUIT) {
    CloseOpened();
    return TRUE;
  }
  return FALSE;
}

BOOL QtHelp::OpenContents(const char* help_file) {
  const std::string file = ContentsFile(help_file != nullptr ? help_file : "");
  if (file.empty()) return FALSE;
  const pid_t opener = StartOpener(file);
  if (opener == 0) return FALSE;
  opened_groups_.push_back(opener);
  return TRUE;
}

void QtHelp::CloseOpened() {
  for (const pid_t group : opened_groups_) {
    kill(-group, SIGTERM);
    waitpid(group, nullptr, WNOHANG);
  }
  opened_groups_.clear();
}

}  // namespace tz::qt
