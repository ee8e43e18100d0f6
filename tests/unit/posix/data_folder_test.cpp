// Frame data in the user's own data folder when the program's folder cannot be written (a
// program installed for the whole system): saving, numbering, the dialogs' first folder, the
// start's argument and the shortcuts' working folder; and the answers to --help and --version.
#include "core/data_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/command_options.h"
#include "core/frame_data.h"
#include "core/frame_data_format.h"
#include "fixture.h"
#include "picture_files.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "shortcut/create_shortcut.h"
#include "shortcut/cshelllink.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;

Text T(const fs::path& path) {
  return text::FromUtf8(path.string());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The program in temp_dir_/program, which the user cannot write; the data folder, not made yet,
// in temp_dir_/data/tazel.
class DataFolderTest : public ProgramTest {
 protected:
  DataFolderTest() {
    fs::create_directories(Program());
    fake_.app_path = T(Program());
    fake_.app_path_writable = false;
    fake_.user_data_path = T(Data());
  }
  fs::path Program() const { return temp_dir_ / "program"; }
  fs::path Data() const { return temp_dir_ / "data" / "tazel"; }
  fs::path WriteFrame(const fs::path& path, const fs::path& picture) const {
    FrameRecord record{.picture_path = T(picture),
                       .left = 10,
                       .top = 20,
                       .width = 2,
                       .height = 2,
                       .display_mode = u"2",
                       .colour = 255};
    WriteBytes(path, FrameDataBytes(record));
    return path;
  }
  fs::path WritePicture() const {
    const fs::path picture = temp_dir_ / "p.bmp";
    WriteBytes(picture, BmpFile(Pattern(2, 2, {0xFFFFFF}), {.bits = 1}));
    return picture;
  }
  void Save(const fs::path& chosen) {
    fake_.message_box_answers.push_back(platform::vbYes);
    fake_.dialogs.files.push_back(T(chosen));
    SaveFrameData();
  }
};

TEST_F(DataFolderTest, SavingMakesTheDataFolderAndNumbersTheFilesThere) {
  Start();
  EXPECT_EQ(AppDir, T(Program()));
  EXPECT_EQ(DataDir, T(Data()));
  EXPECT_EQ(fake_.help_file, T(Program() / "Tazel.hlp")) << "help stays beside the program";
  WriteBytes(Program() / "TData01.tzd", "the program folder's own");
  PicturePath = T(WritePicture());
  Save(Data() / "TData01.tzd");

  ASSERT_EQ(fake_.dialogs.save_dialogs.size(), 1u);
  const platform::OPENFILENAME& dialog = fake_.dialogs.save_dialogs[0];
  EXPECT_EQ(dialog.lpstrInitialDir, text::ToAnsi(T(Data())));
  EXPECT_EQ(dialog.lpstrFile.substr(0, dialog.lpstrFile.find('\0')),
            text::ToAnsi(T(Data() / "TData01.tzd")))
      << "numbered by the data folder's files alone";
  EXPECT_EQ(fake_.message_boxes.size(), 1u) << "no failure after the question";
  EXPECT_EQ(ReadBytes(Data() / "TData01.tzd").substr(0, PicturePath.size()),
            text::ToUtf8(PicturePath));
  struct stat info {};
  ASSERT_EQ(stat(Data().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "only the user may enter the folder it made";

  Save(Data() / "TData02.tzd");
  const std::string& second = fake_.dialogs.save_dialogs.at(1).lpstrFile;
  EXPECT_EQ(second.substr(0, second.find('\0')), text::ToAnsi(T(Data() / "TData02.tzd")));
  EXPECT_EQ(ReadBytes(Program() / "TData01.tzd"), "the program folder's own");
}

// A bare name is looked for in the data folder, an absolute path where it points; a name with
// a folder part stays relative to the data folder, as it stayed relative to the program's.
TEST_F(DataFolderTest, StartRestoresANameFromTheDataFolderAndAnAbsolutePathAsGiven) {
  const fs::path picture = WritePicture();
  fs::create_directories(Data());
  fs::create_directories(temp_dir_ / "elsewhere");
  WriteFrame(Data() / "mine.tzd", picture);
  WriteFrame(temp_dir_ / "elsewhere" / "there.tzd", picture);
  WriteFrame(Program() / "program.tzd", picture);
  struct Case {
    Text argument, path, name;
    bool restored;
  };
  const Text elsewhere = T(temp_dir_ / "elsewhere" / "there.tzd");
  for (const Case& c : {
           Case{u" mine.tzd ", T(Data() / "mine.tzd"), u"mine.tzd", true},
           Case{elsewhere, elsewhere, u"there.tzd", true},
           Case{u"program.tzd", T(Data() / "program.tzd"), u"program.tzd", false},
       }) {
    SCOPED_TRACE(text::ToUtf8(c.argument));
    fake_.command_line = c.argument;
    fake_.message_boxes.clear();
    Start();
    EXPECT_EQ(fake_.message_boxes.empty(), c.restored);
    if (c.restored) {
      EXPECT_EQ(DataFilePath, c.path);
      EXPECT_EQ(DataFileName, c.name);
      EXPECT_EQ(Frame().Left(), 10 * 15);
    }
    FrameWindow.reset();
  }
}

// The data folder, once it exists, is the working folder that no system-wide menu entry can
// give; a writable program folder changes nothing.
TEST_F(DataFolderTest, AStartWorksInTheDataFolderOnceItExists) {
  Start();
  EXPECT_EQ(platform::CurrentFolder(), start_folder_) << "not made before the first save";
  EXPECT_FALSE(fs::exists(Data()));
  FrameWindow.reset();
  fs::create_directories(Data());
  Start();
  EXPECT_EQ(platform::CurrentFolder(), T(Data()));
  FrameWindow.reset();
  platform::SetCurrentFolder(start_folder_);
  fake_.app_path_writable = true;
  Start();
  EXPECT_EQ(DataDir, AppDir);
  EXPECT_EQ(platform::CurrentFolder(), start_folder_);
}

// The shortcut starts the program in the data folder, which it makes, and targets the program
// where it is.
TEST_F(DataFolderTest, ShortcutsWorkInTheDataFolder) {
  Start();
  fs::create_directories(temp_dir_ / "links");
  fake_.message_box_answers.push_back(platform::vbYes);
  CreateShortcut(u"Frame", kPlaceFolder, T(temp_dir_ / "links"), u"TData01.tzd");
  Text exe, dir, args, icon;
  std::int32_t icon_index = 0, show = 0;
  ASSERT_TRUE(cShellLink().GetShellLinkInfo(T(temp_dir_ / "links" / "Frame.lnk"), exe, dir, args,
                                            icon, icon_index, show));
  EXPECT_EQ(exe, T(Program() / "tazel"));
  EXPECT_EQ(dir, T(Data()));
  EXPECT_TRUE(fs::is_directory(Data()));
  const std::string launcher = ReadBytes(temp_dir_ / "links" / "Frame.desktop");
  EXPECT_NE(launcher.find("\nPath=" + Data().string() + "\n"), std::string::npos) << launcher;
}

// Run with the system's own answers: the test's folder is writable, so it is the data folder.
TEST(CommandOptionsTest, HelpAndVersionAnswerUnlessAFrameDataFileHasTheirName) {
  const fs::path folder = MakeTempFolder("tazel-options");
  struct Case {
    Text line;
    int status;
    std::string output;
  };
  for (const Case& c : {
           Case{u"--version", 0, "tazel 1."},
           Case{u" --help ", 0, "Usage: tazel [FRAME.tzd]"},
           Case{u"--help me", -1, ""},
           Case{u"frame.tzd", -1, ""},
           Case{u"", -1, ""},
       }) {
    SCOPED_TRACE(text::ToUtf8(c.line));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(AnswerCommandOption(T(folder), c.line), c.status);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.substr(0, c.output.size()), c.output);
    EXPECT_EQ(output.empty(), c.output.empty());
  }
  ::testing::internal::CaptureStdout();
  AnswerCommandOption(T(folder), u"--help");
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Data folder: " + folder.string()),
            std::string::npos);

  WriteBytes(folder / "--help", "");
  EXPECT_EQ(AnswerCommandOption(T(folder), u"--help"), -1) << "a file of that name restores";
  fs::remove_all(folder);
}

// $XDG_DATA_HOME when it is absolute, else ~/.local/share.
TEST(UserDataFolderTest, FollowsTheBaseDirectoryRules) {
  const fs::path folder = MakeTempFolder("tazel-user-data");
  const char* home = std::getenv("HOME");
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const std::string saved_home = home ? home : "";
  const std::optional<std::string> saved_data =
      data_home ? std::optional<std::string>(data_home) : std::nullopt;
  setenv("HOME", folder.c_str(), 1);
  struct Case {
    const char* data_home;
    fs::path expected;
  };
  for (const Case& c : {Case{nullptr, folder / ".local/share/tazel"},
                        Case{"relative/data", folder / ".local/share/tazel"},
                        Case{"/srv/data", "/srv/data/tazel"}}) {
    if (c.data_home)
      setenv("XDG_DATA_HOME", c.data_home, 1);
    else
      unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::UserDataFolder(), T(c.expected)) << (c.data_home ? c.data_home : "unset");
  }

  setenv("HOME", saved_home.c_str(), 1);
  if (saved_data)
    setenv("XDG_DATA_HOME", saved_data->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tz::testing
