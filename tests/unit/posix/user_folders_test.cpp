// The desktop and autostart folders as the freedesktop conventions place them.
#include "platform/posix/user_folders.h"

#include "shortcut_support.h"

namespace tz::testing {
namespace {

using platform::posix::UserDirFromFile;

TEST(UserDirsFile, ReadsTheKeyAsTheFilesWriterQuotesIt) {
  struct Case {
    std::string text;
    std::optional<std::string> desktop;
  };
  // The accepted cases fix the reading rules: spaces around the key and "=" are allowed, a
  // trailing slash is dropped, a backslash escapes the next quote or dollar sign, and the last of
  // two entries wins. In the final case one line is a comment and the other has a longer key, so
  // neither counts.
  const std::vector<Case> cases = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR = \"$HOME/Bureau\"\n",
       "/home/u/Bureau"},
      {"XDG_DESKTOP_DIR=\"/data/desk top/\"\n", "/data/desk top"},
      {"XDG_DESKTOP_DIR=\"$HOME/say \\\"hi\\\" \\$x\"\n", "/home/u/say \"hi\" $x"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", "/home/u/b"},
      // Neither "$HOME/..." nor absolute, or not closed: not set.
      {"XDG_DESKTOP_DIR=\"Desktop\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOMEX/d\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/open\n", std::nullopt},
      {"#XDG_DESKTOP_DIR=\"$HOME/x\"\nXDG_DESKTOPS_DIR=\"$HOME/y\"\n", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserDirFromFile(c.text, "DESKTOP", "/home/u"), c.desktop) << c.text;
}

// The folders follow the environment and the user-dirs file of the moment.
class UserFoldersTest : public ShortcutTest {};

// Goes from the weakest source to the strongest. The fixture leaves the variable unset and writes
// no user-dirs file, so the first check sees the default.
TEST_F(UserFoldersTest, DesktopFallsBackToTheVariableThenToHomeDesktop) {
  EXPECT_EQ(platform::posix::DesktopFolder(), (Home() / "Desktop").string());
  setenv("XDG_DESKTOP_DIR", "/elsewhere", 1);
  EXPECT_EQ(platform::posix::DesktopFolder(), "/elsewhere");
  // The fixture only names .config, and WriteBytes does not create folders.
  fs::create_directories(Home() / ".config");
  WriteBytes(Home() / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
  // The variable still holds /elsewhere here, which shows that the file takes precedence.
  EXPECT_EQ(platform::posix::DesktopFolder(), (Home() / "Escritorio").string());
}

TEST_F(UserFoldersTest, ConfigFolderIsXdgConfigHomeWhenAbsolute) {
  EXPECT_EQ(platform::posix::AutostartFolder(), (Home() / ".config/autostart").string());
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(platform::posix::AutostartFolder(), "/cfg/autostart");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  // The value before was /cfg, so this result comes from HOME and not from an earlier setting.
  EXPECT_EQ(platform::posix::AutostartFolder(), (Home() / ".config/autostart").string());
}

}  // namespace
}  // namespace tz::testing
