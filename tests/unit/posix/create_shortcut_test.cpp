// CreateShortcut: the question, the destination folder, the link path, the link's fields and
// the outcome message; and the order of the link object's calls in CreateShellLink.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/module_tazel.h"
#include "platform/runtime.h"
#include "shortcut/create_shortcut.h"
#include "shortcut/cshelllink.h"
#include "shortcut_support.h"

namespace tz::testing {
namespace {

// Runs CreateShortcut and cShellLink in temporary folders and checks both the message boxes shown
// and the files left behind. Most tests go through the fixture's Create, which queues a Yes before
// the call, then compare the boxes with ExpectOutcome and read the link back with ReadLink. Where
// single shell calls matter, UseShell installs a RecordingShell: its calls list keeps what was
// asked, and its fail string names the call that is to fail. The fake's message boxes pile up from
// call to call, so a test that uses ExpectOutcome repeatedly clears them before each attempt.
const Text kQuestion = u"ｼｮｰﾄｶｯﾄを作成します。\r\nよろしいですか？";
const Text kFailed = u"ｼｮｰﾄｶｯﾄの作成に失敗しました。";
const Text kCreated = u"ｼｮｰﾄｶｯﾄを登録しました。";

// Both numbers start at -1, so a value that GetShellLinkInfo did not fill in cannot pass for icon
// index 0 or show value 5.
struct LinkInfo {
  Text exe, dir, args, icon;
  std::int32_t icon_index = -1, show = -1;
};

// Reads with a new cShellLink, the class that also writes, so the tests compare fields and not the
// bytes of the file. The result is empty when the link cannot be read; check it before
// dereferencing unless the test has just written the link.
std::optional<LinkInfo> ReadLink(const fs::path& path) {
  LinkInfo info;
  if (!cShellLink().GetShellLinkInfo(T(path), info.exe, info.dir, info.args, info.icon,
                                     info.icon_index, info.show))
    return std::nullopt;
  return info;
}

class CreateShortcutTest : public ShortcutTest {
 protected:
  // Makes the folder again on every call, so after remove_all(Links()) the next use of Links()
  // starts with an empty folder.
  fs::path Links() {
    fs::create_directories(temp_dir_ / "links");
    return temp_dir_ / "links";
  }
  // The answer must be queued first, because CreateShortcut asks its question before it returns.
  // The bool result is dropped; callers judge by the messages and the files.
  void Create(const Text& name, ShortcutPlace place, const Text& folder, const Text& data) {
    fake_.message_box_answers.push_back(platform::vbYes);
    CreateShortcut(name, place, folder, data);
  }
  void ExpectOutcome(const Text& outcome) {
    // Stops this helper when the number of boxes differs from two, which keeps the indexes 0 and 1
    // below in range.
    ASSERT_EQ(Prompts(), (std::vector<Text>{kQuestion, outcome}));
    EXPECT_EQ(fake_.message_boxes[0].style, 4132);
    // Success and failure share this style; the refused names further down are shown with 4112
    // instead.
    EXPECT_EQ(fake_.message_boxes[1].style, 4160);
    for (const auto& box : fake_.message_boxes) EXPECT_EQ(box.title, u"The Tazel");
  }
};

TEST_F(CreateShortcutTest, WritesTheLinkAndItsLauncherWithTheFixedTarget) {
  // Place 2 takes the folder argument as the destination; places 0 and 1 find their own folder and
  // ignore it.
  Create(u"Frame", 2, T(Links()), u"TData01.tzd");
  ExpectOutcome(kCreated);
  EXPECT_EQ(Entries(Links()), (std::set<std::string>{"Frame.lnk", "Frame.desktop"}));
  const auto link = ReadLink(Links() / "Frame.lnk");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->exe, T(AppFolder() / "tazel"));
  EXPECT_EQ(link->dir, T(AppFolder()));
  EXPECT_EQ(link->args, u"TData01.tzd");
  EXPECT_EQ(link->icon, u"");
  EXPECT_EQ(link->show, 5);
}

// The target is "tazel" in AppDir whatever the running program is called and whether it is
// there: the link is written all the same.
TEST_F(CreateShortcutTest, TargetIsTazelInAppDirEvenWhenTheProgramHasAnotherName) {
  WriteBytes(AppFolder() / "tazel-1.0", "#!/bin/sh\n");
  Create(u"Frame", 2, T(Links()), u"");
  ExpectOutcome(kCreated);
  const auto link = ReadLink(Links() / "Frame.lnk");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->exe, AppDir + u"/tazel");
}

TEST_F(CreateShortcutTest, LinkPathJoinsFolderAndNameWithOneSeparator) {
  RecordingShell shell;
  shell.fail = "Save";  // nothing is written, not even at the root
  UseShell(&shell);
  const std::string links = Links().string();
  struct Case {
    std::string folder, expected;
  };
  // A folder that already ends in the separator gets no second one: "/" must give "/Frame.lnk",
  // not "//Frame.lnk".
  for (const Case& c : {Case{links, links + "/Frame.lnk"}, Case{links + "/", links + "/Frame.lnk"},
                        Case{"/", "/Frame.lnk"}}) {
    // The first two cases expect the same Save call, so a record left from the first would let the
    // second pass unearned.
    shell.calls.clear();
    Create(u"Frame", 2, text::FromUtf8(c.folder), u"");
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "Save(" + c.expected + ", 0)"),
              shell.calls.end())
        << c.folder;
  }
}

TEST_F(CreateShortcutTest, EmptyDataFileGivesNoArgumentsAndSpacesArePassedWhole) {
  RecordingShell shell;
  UseShell(&shell);
  Create(u"Plain", 2, T(Links()), u"");
  // Matches by prefix because a recorded call carries its argument. With an empty data file the
  // call must be absent, not made with an empty string.
  EXPECT_EQ(std::count_if(shell.calls.begin(), shell.calls.end(),
                          [](const std::string& call) { return call.starts_with("SetArguments"); }),
            0);
  Create(u"Spaced", 2, T(Links()), u"my frame 1.tzd");
  // The name reaches SetArguments as one string without added quotes, though it contains spaces.
  EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "SetArguments(my frame 1.tzd)"),
            shell.calls.end());
  EXPECT_EQ(ReadLink(Links() / "Plain.lnk")->args, u"");
  EXPECT_EQ(ReadLink(Links() / "Spaced.lnk")->args, u"my frame 1.tzd");
}

TEST_F(CreateShortcutTest, SecondLinkOfTheSameNameReplacesTheFirstWithoutAQuestion) {
  Create(u"Frame", 2, T(Links()), u"TData01.tzd");
  Create(u"Frame", 2, T(Links()), u"TData02.tzd");
  // The boxes are not cleared between the two calls, so this list of four also shows that no extra
  // question about overwriting came up.
  EXPECT_EQ(Prompts(), (std::vector<Text>{kQuestion, kCreated, kQuestion, kCreated}));
  EXPECT_EQ(ReadLink(Links() / "Frame.lnk")->args, u"TData02.tzd");
  EXPECT_NE(ReadBytes(Links() / "Frame.desktop").find("TData02.tzd"), std::string::npos);
  EXPECT_EQ(Entries(Links()), (std::set<std::string>{"Frame.lnk", "Frame.desktop"}));
}

// A launcher in the way is replaced only when the program wrote it: marked so, or, as launchers
// from before the mark, starting this program with the same data file. Another one stays,
// whatever stands beside it, and the link fails.
TEST_F(CreateShortcutTest, LauncherThatTheProgramDidNotWriteIsNeverReplaced) {
  const std::string entry = "[Desktop Entry]\nType=Application\nName=Frame\n";
  const std::string program = (AppFolder() / "tazel").string();
  // The form without the mark: program and data file each in quotes. The last row below cuts off
  // the entry header with substr and puts this same Exec line under another group.
  const std::string unmarked = entry + "Exec=\"" + program + "\" \"TData01.tzd\"\n";
  // The mark alone is enough, even beside a foreign Exec line. Without it the Exec line must match
  // in full: another data file, no data file, an unquoted command with a trailing %U, or the right
  // line outside [Desktop Entry] all count as foreign. An existing link beside the launcher does
  // not change the verdict.
  const struct {
    std::string launcher;
    bool with_link;
    bool replaced;
  } cases[] = {
      {entry + "Exec=mine\n", false, false},
      {entry + "Exec=mine\n", true, false},
      {entry + "Exec=mine\nX-Tazel-Shortcut=true\n", false, true},
      {unmarked, false, true},
      {entry + "Exec = " + program + " TData01.tzd %U\n", true, false},
      {entry + "Exec=\"" + program + "\" \"TData02.tzd\"\n", true, false},
      {entry + "Exec=\"" + program + "\"\n", true, false},
      {"[Other]\n" + unmarked.substr(entry.size()), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.launcher + (c.with_link ? " with a link" : ""));
    fs::remove_all(Links());
    WriteBytes(Links() / "Frame.desktop", c.launcher);
    if (c.with_link) WriteBytes(Links() / "Frame.lnk", "old link");
    fake_.message_boxes.clear();
    Create(u"Frame", 2, T(Links()), u"TData01.tzd");
    ExpectOutcome(c.replaced ? kCreated : kFailed);
    // The launcher keeps its bytes exactly when it was not to be replaced.
    EXPECT_EQ(ReadBytes(Links() / "Frame.desktop") == c.launcher, !c.replaced);
    // After a refusal a link may exist only if the row put one there, so a failed attempt leaves
    // no new link.
    EXPECT_EQ(fs::exists(Links() / "Frame.lnk"), c.replaced || c.with_link);
  }
}

// A shortcut never takes the name of a system autostart entry in a folder that the desktop
// reads for autostart, whichever place names it; the same name elsewhere is written. A name
// whose launcher would not fit a file name is refused too, before anything is written.
TEST_F(CreateShortcutTest, NamesTheFolderCannotTakeAreRefused) {
  const fs::path second = temp_dir_ / "xdg2";
  fs::create_directories(second / "autostart");
  WriteBytes(second / "autostart" / "xscreensaver.desktop", "[Desktop Entry]\n");
  // The relative entry stands in the middle, so the search has to get past it to reach the second
  // folder, where this test puts the system entry.
  setenv("XDG_CONFIG_DIRS", (SystemConfig().string() + ":relative:" + second.string()).c_str(), 1);
  const fs::path autostart = Home() / ".config" / "autostart";
  fs::create_directories(autostart);
  fs::create_directories(Home() / "Desktop");
  // A path whose text does not name the autostart folder but which leads there, so comparing
  // strings would miss it.
  fs::create_symlink(autostart, temp_dir_ / "to-autostart");
  const Text system_name =
      u"この名前はシステムの自動起動で使われています。\r\n別のショートカット名を指定してください。";
  const Text too_long =
      u"ショートカット名が長すぎます。\r\n短いショートカット名を指定してください。";
  const std::string longest(247, 'n');  // and ".desktop": 255 bytes
  // The limit counts bytes, not characters: the last name has 246 characters, but its first takes
  // 3 bytes in UTF-8, so 3 + 245 = 248, and ".desktop" makes 256, one above the 255 that still
  // fit.
  const struct {
    Text name;
    ShortcutPlace place;
    fs::path folder;
    Text refusal;  // empty: written
  } cases[] = {
      {u"xscreensaver", 1, {}, system_name},
      {u"xscreensaver", 2, autostart, system_name},
      {u"xscreensaver", 2, autostart.string() + "/", system_name},
      {u"xscreensaver", 2, temp_dir_ / "to-autostart", system_name},
      {u"xscreensaver", 2, second / "autostart", system_name},
      {u"xscreensaver", 0, {}, u""},
      {u"xscreensaver", 2, Links(), u""},
      {u"xscreensaver frame", 1, {}, u""},
      {T(longest), 2, Links(), u""},
      {T(longest + "n"), 2, Links(), too_long},
      {u"長" + T(std::string(245, 'n')), 1, {}, too_long},  // 248 bytes in UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::ToUtf8(c.name) + " in " + c.folder.string());
    fake_.message_boxes.clear();
    fake_.message_box_answers.push_back(platform::vbYes);
    // Taken anew for each row, because the accepted row with place 1 adds its own files to this
    // folder.
    const std::set<std::string> before = Entries(autostart);
    // Called directly and not through Create, since the returned bool is checked here.
    const bool taken = CreateShortcut(c.name, c.place, T(c.folder), u"TData01.tzd");
    EXPECT_EQ(taken, c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_EQ(Prompts(), (std::vector<Text>{kQuestion, kCreated}));
      continue;
    }
    EXPECT_EQ(Prompts(), (std::vector<Text>{kQuestion, c.refusal}));
    EXPECT_EQ(fake_.message_boxes.back().style, 4112);
    EXPECT_EQ(Entries(autostart), before) << "nothing written";
  }
  EXPECT_EQ(Entries(second / "autostart"), std::set<std::string>{"xscreensaver.desktop"});
}

TEST_F(CreateShortcutTest, AnythingButYesEndsSilently) {
  // vbOK is an agreeing answer too, yet just vbYes may start the work.
  for (int answer : {platform::vbNo, platform::vbCancel, platform::vbOK}) {
    fake_.message_boxes.clear();
    // Assigns the whole queue, so no answer left from an earlier round can be used up in this one.
    fake_.message_box_answers = {answer};
    CreateShortcut(u"Frame", 2, T(Links()), u"TData01.tzd");
    EXPECT_EQ(Prompts(), std::vector<Text>{kQuestion});
  }
  EXPECT_TRUE(Entries(Links()).empty());
}

TEST_F(CreateShortcutTest, DesktopAndStartupPlacesUseTheUserFolders) {
  fs::create_directories(Home() / ".config");
  fs::create_directories(Home() / "Arbeitsfläche");
  // The desktop folder comes from this file, with $HOME expanded, and not from a fixed name.
  WriteBytes(Home() / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
  RecordingShell shell;
  UseShell(&shell);
  auto dialog = std::make_unique<forms::Form>();
  dialog->Load();
  // A plain pointer to a form that this test owns; it is reset below, before the form is
  // destroyed. The form is loaded so that it has a window handle to pass on.
  ShortcutDialog = dialog.get();
  Create(u"OnDesktop", 0, u"ignored", u"");
  Create(u"AtLogOn", 1, u"ignored", u"");
  ShortcutDialog = nullptr;
  EXPECT_TRUE(fs::exists(Home() / "Arbeitsfläche/OnDesktop.lnk"));
  EXPECT_TRUE(fs::exists(Home() / "Arbeitsfläche/OnDesktop.desktop"));
  // The autostart folder did not exist: it is made for the user.
  EXPECT_TRUE(fs::exists(Home() / ".config/autostart/AtLogOn.desktop"));
  const std::string hwnd = std::to_string(dialog->hWnd());
  EXPECT_NE(hwnd, "0");
  // Place 0 asks for folder 0 and place 1 for folder 7, both with the dialog's handle as owner.
  for (const char* csidl : {"0", "7"}) {
    const std::string call = "SHGetSpecialFolderLocation(" + hwnd + ", " + csidl + ")";
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), call), shell.calls.end()) << call;
  }
  // One release for each of the two folder lookups; a lower count would mean a leaked item list.
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "CoTaskMemFree"), 2);
}

TEST_F(CreateShortcutTest, UnknownPlaceOrFolderShowsTheFailure) {
  RecordingShell shell;
  UseShell(&shell);
  // The folder passed is valid, so a fallback to it for an unknown place would show up as a
  // created link.
  for (ShortcutPlace place : {3, -1}) {
    fake_.message_boxes.clear();
    Create(u"Frame", place, T(Links()), u"");
    ExpectOutcome(kFailed);
  }
  shell.fail = "SHGetSpecialFolderLocation";
  fake_.message_boxes.clear();
  Create(u"Frame", 0, T(Links()), u"");
  ExpectOutcome(kFailed);
  EXPECT_TRUE(Entries(Links()).empty());
  // The calls were not cleared between the three attempts, so this covers them all: the
  // destination is settled before a link object is made.
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "CoCreateInstance"), 0);
}

TEST_F(CreateShortcutTest, GetSystemFolderPathKnowsOnlyDesktopAndStartup) {
  cShellLink link;
  // Starts with a recognisable value to show that a failed lookup leaves the caller's path alone.
  Text path = u"unchanged";
  for (std::int16_t csidl : {2, 5, 0x1C, -1}) {
    EXPECT_FALSE(link.GetSystemFolderPath(0, csidl, path)) << csidl;
    EXPECT_EQ(path, u"unchanged");
  }
  EXPECT_TRUE(link.GetSystemFolderPath(0, 0, path));
  EXPECT_EQ(path, T(Home() / "Desktop"));
}

// Each failure row: the failure message, and what was there before is left as it was.
TEST_F(CreateShortcutTest, FailuresWriteNothing) {
  const fs::path links = Links();
  WriteBytes(links / "ReadOnly.lnk", "old link");
  // POSIX lets a rename replace a read-only file when its folder is writable, so a writer that
  // simply renamed a new file into place would overwrite this one.
  chmod((links / "ReadOnly.lnk").c_str(), 0444);
  WriteBytes(links / "ReadOnlyLauncher.desktop", "old launcher");
  chmod((links / "ReadOnlyLauncher.desktop").c_str(), 0444);
  fs::create_directories(links / "Folder.lnk");
  WriteBytes(links / "file.txt", "a file, not a folder");
  const std::set<std::string> before = Entries(links);
  struct Case {
    Text folder, name;
  };
  // In turn: a missing folder, a name that reaches into a missing subfolder, a read-only link, a
  // read-only launcher, a folder in the link's place, and a file given as the folder.
  for (const Case& c : {Case{T(links / "missing"), u"Frame"}, Case{T(links), u"sub/Frame"},
                        Case{T(links), u"ReadOnly"}, Case{T(links), u"ReadOnlyLauncher"},
                        Case{T(links), u"Folder"}, Case{T(links / "file.txt"), u"Frame"}}) {
    fake_.message_boxes.clear();
    Create(c.name, 2, c.folder, u"TData01.tzd");
    ExpectOutcome(kFailed);
    // Comparing all entries also catches half a result, such as a ReadOnlyLauncher.lnk written
    // before its launcher was refused.
    EXPECT_EQ(Entries(links), before) << text::ToUtf8(c.name);
  }
  EXPECT_EQ(ReadBytes(links / "ReadOnly.lnk"), "old link");
  EXPECT_EQ(ReadBytes(links / "ReadOnlyLauncher.desktop"), "old launcher");
}

// A folder the user may not write to. Root writes anywhere, so the writer runs as nobody then.
TEST_F(CreateShortcutTest, FolderWithoutWritePermissionFails) {
  const fs::path links = Links();
  // Lets the unprivileged child pass through to the links folder; otherwise the attempt could fail
  // for being unable to reach it, not for the missing write permission.
  chmod(temp_dir_.c_str(), 0755);
  chmod(links.c_str(), 0555);
  auto attempt = [&] {
    return cShellLink().CreateShellLink(T(links / "Frame.lnk"), AppDir + u"/tazel", AppDir, u"",
                                        u"", 0, 5);
  };
  if (geteuid() != 0) {
    EXPECT_FALSE(attempt());
  } else {
    // Giving up root cannot be undone within a process, so a child does it and the test program
    // keeps its rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once setuid has dropped root, setgid would no longer be allowed.
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      // Leaves with _exit so that the child runs neither the fixture's teardown nor the test
      // program's exit handlers; the exit code carries the result to the parent.
      _exit(!dropped ? 2 : attempt() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written anyway, 2: could not become nobody";
  }
  EXPECT_TRUE(Entries(links).empty());
}

TEST_F(CreateShortcutTest, NoShellLinkObjectShowsTheFailure) {
  UseShell(nullptr);
  Create(u"Frame", 2, T(Links()), u"");
  ExpectOutcome(kFailed);
}

TEST_F(CreateShortcutTest, CreateShellLinkCallsInOrderAndStopsAtTheFirstFailure) {
  RecordingShell shell;
  UseShell(&shell);
  const Text lnk = T(Links() / "Frame.lnk");
  const std::string exe = text::ToUtf8(AppDir) + "/tazel";
  // The full sequence of a successful call. The two releases at the end match the two interfaces
  // obtained by CoCreateInstance and QueryInterface.
  const std::vector<std::string> all = {"CoCreateInstance",
                                        "QueryInterface",
                                        "SetPath(" + exe + ")",
                                        "SetWorkingDirectory(" + text::ToUtf8(AppDir) + ")",
                                        "SetArguments(a b.tzd)",
                                        "SetIconLocation(/icons/frame.png, 3)",
                                        "SetDescription(ShellLink Sample)",
                                        "SetShowCmd(5)",
                                        "Resolve(0, 4)",
                                        "Save(" + text::ToUtf8(lnk) + ", 0)",
                                        "Release",
                                        "Release"};
  auto create = [&] {
    return cShellLink().CreateShellLink(lnk, text::FromUtf8(exe), AppDir, u"a b.tzd",
                                        u"/icons/frame.png", 3, 5);
  };
  EXPECT_TRUE(create());
  EXPECT_EQ(shell.calls, all);
  // Removes the link that the successful call wrote, or the check for its absence in the loop
  // would find it.
  fs::remove_all(Links());
  for (const char* failing : {"SetPath", "SetArguments", "Resolve", "Save"}) {
    shell.calls.clear();
    shell.fail = failing;
    EXPECT_FALSE(create()) << failing;
    const auto stop = std::find_if(
        all.begin(), all.end(), [&](const std::string& call) { return call.starts_with(failing); });
    // The failing call is itself recorded, hence stop + 1. For SetArguments that gives the first
    // five entries, and then the two releases, which must follow a failure at any of these steps.
    std::vector<std::string> expected(all.begin(), stop + 1);
    expected.insert(expected.end(), {"Release", "Release"});
    EXPECT_EQ(shell.calls, expected) << failing;
    EXPECT_FALSE(fs::exists(Links() / "Frame.lnk"));
  }
  shell.calls.clear();
  // With no failure set, the two refusals below can come only from the empty arguments.
  shell.fail.clear();
  EXPECT_FALSE(cShellLink().CreateShellLink(u"", text::FromUtf8(exe), u"", u"", u"", 0, 5));
  EXPECT_FALSE(cShellLink().CreateShellLink(lnk, u"", u"", u"", u"", 0, 5));
  EXPECT_TRUE(shell.calls.empty()) << "no object is made for an empty link path or target";
}

}  // namespace
}  // namespace tz::testing
