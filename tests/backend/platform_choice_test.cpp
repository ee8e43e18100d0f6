// The platform the program starts on: X11 wherever there is an X display, a native Wayland
// window only when nothing else can be had or Tazel's own -platform asks for it, and one line
// instead of the toolkit's abort when nothing can be started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/platform_choice.h"

namespace tz::testing {
namespace {

using qt::ChoosePlatform;
using qt::PlatformFacts;

// One row of the table: the facts given to ChoosePlatform and what must come back. A row has no
// field for the failure, because an empty platform already implies one.
struct Case {
  const char* what;
  PlatformFacts facts;
  std::string platform;  // empty: the start fails
  bool notice;
};

// The braces fill PlatformFacts by position, so this order must follow its members. The three
// flags are all bool, so swapping two of them still compiles and silently tests another situation.
PlatformFacts Facts(std::string session, std::string asked, bool x, bool socket, bool plugin) {
  return {std::move(session), std::move(asked), x, socket, plugin};
}

TEST(PlatformChoiceTest, SessionWishesGiveWayToAnXDisplay) {
  const std::vector<Case> cases = {
      {"unset", Facts("", "", true, true, true), "xcb", false},
      {"wayland with XWayland", Facts("wayland", "", true, true, true), "xcb", true},
      {"wayland;xcb with XWayland", Facts("wayland;xcb", "", true, true, false), "xcb", true},
      {"xcb;wayland-egl", Facts("xcb;wayland-egl", "", true, true, true), "xcb", true},
      {"wayland, no X display", Facts("wayland", "", false, true, true), "wayland", false},
      {"wayland;xcb, no X display", Facts("wayland;xcb", "", false, true, true), "wayland;xcb",
       false},
      {"wayland, no X, no qt6-wayland", Facts("wayland", "", false, true, false), "", false},
      {"wayland, no X, no compositor", Facts("wayland", "", false, false, true), "", false},
      {"offscreen kept", Facts("offscreen", "", false, false, false), "offscreen", false},
      {"-platform wayland over xcb", Facts("xcb", "wayland", true, true, true), "wayland", false},
      {"-platform wayland, no qt6-wayland", Facts("", "wayland", true, true, false), "", false},
      {"-platform xcb over wayland", Facts("wayland", "xcb", true, true, true), "xcb", false},
  };
  for (const Case& c : cases) {
    const qt::PlatformChoice choice = ChoosePlatform(c.facts);
    // The checks don't stop the loop, so each message carries the row's name to tell which one
    // failed.
    EXPECT_EQ(choice.platform, c.platform) << c.what;
    // Exactly one of platform and failure may be filled: "wayland, no X, no compositor" expects
    // platform "" and therefore a non-empty failure.
    EXPECT_EQ(choice.failure.empty(), !c.platform.empty()) << c.what << ": " << choice.failure;
    // Only the presence of a notice is checked, not its wording. Session "wayland" with an X
    // display gives "xcb" and a notice, while -platform xcb over the same session gives "xcb"
    // without one.
    EXPECT_EQ(choice.notice.empty(), !c.notice) << c.what << ": " << choice.notice;
  }
}

TEST(PlatformChoiceTest, FailuresNameWhatIsMissing) {
  // The socket is there and the plugin is not, so the message has to name the package; the next
  // check reverses the two flags.
  EXPECT_NE(ChoosePlatform(Facts("wayland", "", false, true, false)).failure.find("qt6-wayland"),
            std::string::npos);
  EXPECT_NE(
      ChoosePlatform(Facts("wayland", "", false, false, true)).failure.find("WAYLAND_DISPLAY"),
      std::string::npos);
}

TEST(PlatformChoiceTest, PlatformOptionOnlyAtTheStart) {
  std::vector<std::string> args = {"-platform", "wayland", "TData01.tzd"};
  // The call edits the list in place: option and value are both removed, leaving one of three
  // arguments.
  EXPECT_EQ(qt::TakePlatformOption(args), "wayland");
  EXPECT_EQ(args, std::vector<std::string>{"TData01.tzd"});
  // An option after a file name, an option without its value and an empty list must all yield ""
  // and stay untouched.
  for (std::vector<std::string> kept : std::vector<std::vector<std::string>>{
           {"TData01.tzd", "-platform", "wayland"}, {"-platform"}, {}}) {
    const auto before = kept;
    EXPECT_EQ(qt::TakePlatformOption(kept), "");
    EXPECT_EQ(kept, before);
  }
}

}  // namespace
}  // namespace tz::testing
