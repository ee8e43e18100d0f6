// The launcher beside each link: valid for desktop-file-validate, and started by a real launcher
// implementation (gio launch) it runs exactly the target with exactly the one argument, in the
// working folder, whatever characters the names hold.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "shortcut/create_shortcut.h"
#include "shortcut/cshelllink.h"
#include "shortcut_support.h"

namespace tz::testing {
namespace {

#define SKIP_WITHOUT(tool) \
  if (!HasTool(tool)) GTEST_SKIP() << tool " is not installed (scripts/setup installs it)"

class LauncherTest : public ShortcutTest {
 protected:
  // A program named tazel in `folder` that records its own path, its working folder and its
  // arguments, each followed by a NUL.
  void PlaceRecorder(const fs::path& folder) {
    fs::create_directories(folder);
    WriteBytes(folder / "tazel",
               "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$(pwd)\" \"$@\" > \"$RECORD\"\n");
    chmod((folder / "tazel").c_str(), 0755);
  }
  // What the recorder saw when `tool` (gio launch, dex) started `launcher`.
  std::vector<std::string> Launch(const fs::path& launcher,
                                  const std::string& tool = "gio launch") {
    const fs::path record = temp_dir_ / "record";
    fs::remove(record);
    int status = 0;
    Output("RECORD=" + ShellQuoted(record.string()) + " " + tool + " " +
               ShellQuoted(launcher.string()) + " 2>&1",
           &status);
    EXPECT_EQ(status, 0);
    // gio returns once the program is spawned; wait for its record.
    for (int i = 0; i < 200 && !fs::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> fields;
    const std::string bytes = ReadBytes(record);
    for (std::size_t start = 0, nul; (nul = bytes.find('\0', start)) != std::string::npos;
         start = nul + 1)
      fields.push_back(bytes.substr(start, nul - start));
    return fields;
  }
  std::string Validate(const fs::path& launcher, int* status) {
    return Output("desktop-file-validate " + ShellQuoted(launcher.string()) + " 2>&1", status)
        .value_or("");
  }
};

TEST_F(LauncherTest, HostileNamesReachTheProgramAsOneArgument) {
  SKIP_WITHOUT("gio");
  SKIP_WITHOUT("desktop-file-validate");
  const std::vector<std::string> names = {
      "TData01.tzd",  "two  words .tzd", " leading.tzd",    "quote\"d.tzd",    "it's.tzd",
      "`touch x`",    "$(touch x)",      "$HOME.tzd",       "a;touch x",       "100%f %u %%.tzd",
      "back\\slash",  "four\\\\.tzd",    "line\nbreak.tzd", "tab\there\r.tzd", "<>|&*?#()~=.tzd",
      "データ 1.tzd", "\\\"\\$\\`",      "-x.tzd",          "it's 100%.tzd"};
  // A program whose path holds '%' is started as ./tazel in its folder.
  for (const std::string folder : {"my $app \"dir\" `x` ;", "app 100%"}) {
    const fs::path app = temp_dir_ / folder;
    const bool percent = folder.find('%') != std::string::npos;
    const std::string program = percent ? "./tazel" : (app / "tazel").string();
    PlaceRecorder(app);
    for (const std::string& name : names) {
      const fs::path launcher = temp_dir_ / "links/Frame.desktop";
      fs::create_directories(launcher.parent_path());
      ASSERT_TRUE(cShellLink().CreateShellLink(T(temp_dir_ / "links/Frame.lnk"), T(app / "tazel"),
                                               T(app), text::FromUtf8(name), u"", 0, 5))
          << name;
      int status = 0;
      const std::string complaints = Validate(launcher, &status);
      EXPECT_EQ(status, 0) << name << ": " << complaints;
      EXPECT_EQ(complaints, "") << name;
      EXPECT_EQ(Launch(launcher), (std::vector<std::string>{program, app.string(), name}))
          << folder << " " << name << "\n"
          << ReadBytes(launcher);
    }
    EXPECT_FALSE(fs::exists(app / "x")) << "a name ran a command";
  }
}

// dex reads no escapes inside quotes and never reads "%%" as '%': a plain data file name in a
// program folder whose name holds '%' still starts.
TEST_F(LauncherTest, DexStartsAProgramWhoseFolderHoldsAPercentSign) {
  SKIP_WITHOUT("dex");
  const fs::path app = temp_dir_ / "app 100%";
  PlaceRecorder(app);
  const fs::path links = temp_dir_ / "links";
  fs::create_directories(links);
  for (const Text data_file : {u"TData01.tzd", u""}) {
    ASSERT_TRUE(cShellLink().CreateShellLink(T(links / "Frame.lnk"), T(app / "tazel"), T(app),
                                             data_file, u"", 0, 5));
    std::vector<std::string> expected{"./tazel", app.string()};
    if (!data_file.empty()) expected.push_back(text::ToUtf8(data_file));
    EXPECT_EQ(Launch(links / "Frame.desktop", "dex"), expected)
        << ReadBytes(links / "Frame.desktop");
  }
}

TEST_F(LauncherTest, CreateShortcutsLauncherIsValidAndStartsTheFrame) {
  SKIP_WITHOUT("gio");
  SKIP_WITHOUT("desktop-file-validate");
  PlaceRecorder(AppFolder());
  const fs::path links = temp_dir_ / "links";
  fs::create_directories(links);
  for (const std::string name : {"Frame", "my \"frame\" $1 ;%", "写真たて"}) {
    fake_.message_box_answers.push_back(6);
    CreateShortcut(text::FromUtf8(name), 2, T(links), u"TData 01.tzd");
    const fs::path launcher = links / (name + ".desktop");
    int status = 0;
    EXPECT_EQ(Validate(launcher, &status), "") << name;
    EXPECT_EQ(status, 0);
    const std::string entry = ReadBytes(launcher);
    EXPECT_NE(entry.find("\nName=" + name + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nComment=ShellLink Sample\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nPath=" + AppFolder().string() + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=tazel\n"), std::string::npos) << entry;
    EXPECT_EQ(Launch(launcher), (std::vector<std::string>{(AppFolder() / "tazel").string(),
                                                          AppFolder().string(), "TData 01.tzd"}));
  }
  // Without a data file the program starts with no argument at all.
  fake_.message_box_answers.push_back(6);
  CreateShortcut(u"Bare", 2, T(links), u"");
  EXPECT_EQ(Launch(links / "Bare.desktop"),
            (std::vector<std::string>{(AppFolder() / "tazel").string(), AppFolder().string()}));
}

TEST_F(LauncherTest, IconIsThePictureBesideTheProgramWhenThereIsOne) {
  const fs::path lnk = temp_dir_ / "Frame.lnk";
  auto icon_line = [&] {
    EXPECT_TRUE(cShellLink().CreateShellLink(T(lnk), AppDir + u"/tazel", AppDir, u"", u"", 0, 5));
    const std::string entry = ReadBytes(temp_dir_ / "Frame.desktop");
    const std::size_t start = entry.find("\nIcon=");
    return entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
  };
  EXPECT_EQ(icon_line(), "Icon=tazel");
  WriteBytes(AppFolder() / "tazel.png", "\x89PNG");
  EXPECT_EQ(icon_line(), "Icon=" + (AppFolder() / "tazel.png").string());
}

// A control character has no form in a launcher: neither file is written.
TEST_F(LauncherTest, ArgumentTheLauncherCannotCarryWritesNothing) {
  const fs::path links = temp_dir_ / "links";
  fs::create_directories(links);
  EXPECT_FALSE(cShellLink().CreateShellLink(T(links / "Frame.lnk"), AppDir + u"/tazel", AppDir,
                                            u"bell\a.tzd", u"", 0, 5));
  EXPECT_TRUE(Entries(links).empty());
}

}  // namespace
}  // namespace tz::testing
