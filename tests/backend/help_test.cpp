// The help stand-in on Qt: the help file through a recorder in the place of xdg-open, the manual
// in the program's own window.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTextBrowser>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dialogs/ccomdlg.h"
#include "qt_backend_fixture.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;

class QtHelpTest : public QtBackendTest {
 protected:
  QtHelpTest() {
    dir_ = MakeTempFolder("tazel-help");
    fs::create_directory(dir_ / "bin");
    fs::create_directory(dir_ / "app");
    std::ofstream(dir_ / "bin" / "xdg-open")
        << "#!/bin/sh\necho \"$$ $*\" >> \"$TAZEL_HELP_RECORD\"\n"
           "exec sleep 600 </dev/null >/dev/null 2>&1\n";
    fs::permissions(dir_ / "bin" / "xdg-open", fs::perms::owner_all);
    old_path_ = getenv("PATH");
    setenv("PATH", ((dir_ / "bin").string() + ":" + old_path_).c_str(), 1);
    setenv("TAZEL_HELP_RECORD", (dir_ / "record").c_str(), 1);
    dlg_.Help_File(text::FromUtf8((dir_ / "app" / "Tazel.hlp").string()));
  }
  ~QtHelpTest() override {
    dlg_.ShowHelp(0);
    // The viewers that the recorder stands for outlive help: end them here.
    std::ifstream record(dir_ / "record");
    for (std::string line; std::getline(record, line);) kill(std::stoi(line), SIGTERM);
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("TAZEL_HELP_RECORD");
    fs::remove_all(dir_);
  }

  // Handles events and waits a little: processEvents alone returns at once when none are due.
  static void Pause() {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // The recorder's first line, "pid arguments", once it has run; empty when it has not.
  std::string Recorded() {
    std::string line;
    for (int round = 0; round < 500 && line.empty(); ++round) {
      std::ifstream record(dir_ / "record");
      std::getline(record, line);
      if (line.empty()) Pause();
    }
    return line;
  }

  // True while the process runs (neither gone nor a zombie not yet reaped).
  static bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    if (!std::getline(stat, fields)) return false;
    const std::size_t close = fields.rfind(')');
    return close == std::string::npos || fields.substr(close + 2, 1) != "Z";
  }
  // True once the process has ended.
  static bool WaitEnded(pid_t pid) {
    for (int round = 0; round < 500 && Running(pid); ++round) Pause();
    return !Running(pid);
  }

  fs::path dir_;
  std::string old_path_;
  cComDlg dlg_;
};

TEST_F(QtHelpTest, HelpFileGoesToTheDesktopsHandler) {
  std::ofstream(dir_ / "app" / "Tazel.hlp") << "help";
  std::ofstream(dir_ / "app" / "Tazel.html") << "<title>Manual</title>";
  ASSERT_TRUE(dlg_.ShowHelp(1));
  const std::string line = Recorded();
  EXPECT_EQ(line.substr(line.find(' ') + 1), (dir_ / "app" / "Tazel.hlp").string());
  EXPECT_EQ(help_.Window(), nullptr) << "the help file has a handler; no window of ours";
}

TEST_F(QtHelpTest, ManualIsShownInTheProgramsOwnWindowOnce) {
  std::ofstream(dir_ / "app" / "Tazel.html")
      << "<html><head><title>The Manual</title></head><body><p>Tazel</p></body></html>";
  ASSERT_TRUE(dlg_.ShowHelp(1));
  QTextBrowser* window = help_.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("The Manual"));
  EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Tazel")));
  EXPECT_FALSE(fs::exists(dir_ / "record")) << "the manual went to a browser";
  ASSERT_TRUE(dlg_.ShowHelp(1));
  EXPECT_EQ(help_.Window(), window) << "help opened a second window";

  EXPECT_TRUE(dlg_.ShowHelp(0));
  EXPECT_EQ(help_.Window(), nullptr) << "quitting help left its window";
  EXPECT_TRUE(dlg_.ShowHelp(0)) << "quitting again is accepted";
}

TEST_F(QtHelpTest, NoHelpFileNoManualShowsNothing) {
  EXPECT_FALSE(dlg_.ShowHelp(1));
  EXPECT_FALSE(fs::exists(dir_ / "record"));
  EXPECT_EQ(help_.Window(), nullptr);
}

TEST_F(QtHelpTest, NoOpenerOnThePathIsAFailure) {
  std::ofstream(dir_ / "app" / "Tazel.hlp") << "help";
  setenv("PATH", (dir_ / "app").c_str(), 1);
  EXPECT_FALSE(dlg_.ShowHelp(1));
}

// The handler is none of the program's: quitting help leaves it running, and one that ends at
// once is not left behind unreaped.
TEST_F(QtHelpTest, QuitLeavesTheHandlersViewerAndNoOpenerIsLeftUnreaped) {
  std::ofstream(dir_ / "app" / "Tazel.hlp") << "help";
  ASSERT_TRUE(dlg_.ShowHelp(1));
  const pid_t viewer = std::stoi(Recorded());
  EXPECT_TRUE(dlg_.ShowHelp(0));
  for (int round = 0; round < 10; ++round) Pause();
  EXPECT_TRUE(Running(viewer)) << "quitting help ended the desktop's viewer";
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the opener is the program's child";
}

}  // namespace
}  // namespace tz::testing
