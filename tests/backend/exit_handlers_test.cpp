// A signal that comes while a frame data file is being saved ends the program only once the
// save is complete, with the signal's own status, and leaves no temporary file.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "platform/qt/qt_exit.h"
#include "platform/text.h"
#include "tests/support/temp_folder.h"

namespace tz {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ExitHandlersTest, SignalDuringASaveEndsTheProgramAfterIt) {
  const auto folder = testing::MakeTempFolder("tazel-exit");
  const auto file = folder / "TData01.tzd";
  std::ofstream(file, std::ios::binary) << "old";
  for (int number : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(
        {
          qt::InstallExitHandlers();
          raise(number);  // arrives as the save begins
          platform::ReplaceFile(text::FromUtf8(file.string()), "new");
          QCoreApplication::processEvents();
          std::_Exit(3);  // not reached: the signal ends the program first
        },
        ::testing::KilledBySignal(number), "");
    EXPECT_EQ(Read(file), "new");
    std::ofstream(file, std::ios::binary) << "old";
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1)
      << "only the frame data file is left";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tz
