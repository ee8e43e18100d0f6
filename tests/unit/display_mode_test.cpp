// The display modes: the window-system calls of each mode in order, the window's band and
// parent that result, and the check marks of the display items.
#include "window/display_mode.h"

#include <array>
#include <string>
#include <vector>

#include "fixture.h"

namespace tz::testing {
namespace {

using Calls = std::vector<std::string>;
using Marks = std::array<bool, 3>;

class DisplayModeTest : public ProgramTest {
 protected:
  // Starts the default frame on a desktop with the shell's "Program Manager" window.
  void StartOnDesktop() {
    shell_ = fake_.AddForeignWindow("Progman", "Program Manager");
    Start();
  }

  // The calls that applying the mode makes.
  Calls Apply(std::int16_t mode) {
    fake_.calls.clear();
    SetDisplayMode(mode);
    return fake_.calls;
  }

  Marks CheckMarks() {
    return {Frame().SPop_2(1).Checked(), Frame().SPop_2(2).Checked(), Frame().SPop_2(3).Checked()};
  }

  std::string Hwnd() const { return std::to_string(FrameWindow->hWnd()); }
  std::string ReleaseFromDesktop() const { return "SetParent(" + Hwnd() + ", 0)"; }
  std::string Band(const char* insert_after) const {
    return "SetWindowPos(" + Hwnd() + ", " + insert_after + ", 0, 0, 0, 0, 83)";
  }
  Calls PinToDesktop(HWND desktop) const {
    return {"FindWindowA(null, \"Program Manager\")",
            "SetParent(" + Hwnd() + ", " + std::to_string(desktop) + ")"};
  }
  // The calls of each mode, as its table orders them.
  Calls CallsOf(std::int16_t mode, HWND desktop) const {
    switch (mode) {
      case 1:
        return {ReleaseFromDesktop(), Band("-1")};
      case 2:
        return {ReleaseFromDesktop(), Band("-2")};
      default: {
        Calls calls{Band("-2")};
        for (const std::string& call : PinToDesktop(desktop)) calls.push_back(call);
        return calls;
      }
    }
  }
  const fake::FakeWindow& Window() { return *fake_.WindowOf(Frame()); }

  HWND shell_ = 0;
};

struct ModeCase {
  std::int16_t mode;
  bool topmost;
  bool pinned;
  Marks marks;
};

constexpr ModeCase kModes[] = {
    {1, true, false, {true, false, false}},
    {2, false, false, {false, true, false}},
    {3, false, true, {false, false, true}},
};

// Each mode from each mode, the same one included: the calls of the new mode alone, in their
// order, and the state it leaves, whatever came before. Applying the current mode again repeats
// its calls and changes nothing.
TEST_F(DisplayModeTest, EveryModeFromEveryModeMakesItsCallsAndLeavesItsState) {
  StartOnDesktop();
  for (const ModeCase& from : kModes) {
    for (const ModeCase& to : kModes) {
      SCOPED_TRACE(std::to_string(from.mode) + " -> " + std::to_string(to.mode));
      Apply(from.mode);
      EXPECT_EQ(Apply(to.mode), CallsOf(to.mode, shell_));
      EXPECT_EQ(Window().topmost, to.topmost);
      EXPECT_EQ(Window().parent, to.pinned ? shell_ : 0);
      EXPECT_TRUE(Frame().Visible());
      EXPECT_EQ(CheckMarks(), to.marks);
    }
  }
}

TEST_F(DisplayModeTest, OtherValuesChangeNothing) {
  StartOnDesktop();
  SetDisplayMode(3);
  for (std::int16_t mode : {0, 4, -1, 13}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Apply(mode), Calls{});
    EXPECT_EQ(Window().parent, shell_);
    EXPECT_EQ(CheckMarks(), (Marks{false, false, true}));
  }
}

// Without a "Program Manager" window the frame stays an ordinary top-level window, but the mark
// moves to mode 3 so that saving records it.
TEST_F(DisplayModeTest, PinnedModeWithoutTheShellsWindowLeavesTheFrameTopLevel) {
  fake_.AddForeignWindow("Shell_TrayWnd", "");
  Start();
  SetDisplayMode(1);
  EXPECT_EQ(Apply(3), CallsOf(3, 0));
  EXPECT_EQ(Window().parent, 0);
  EXPECT_FALSE(Window().topmost);
  EXPECT_EQ(CheckMarks(), (Marks{false, false, true}));
}

// The end of a restore at start: the frame is still hidden and the mode shows it, without
// taking the focus.
TEST_F(DisplayModeTest, EveryModeShowsAHiddenFrameWithoutActivatingIt) {
  StartOnDesktop();
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.mode);
    Frame().SetVisible(false);
    ASSERT_FALSE(Window().visible);
    SetDisplayMode(c.mode);
    EXPECT_TRUE(Frame().Visible());
    EXPECT_TRUE(Window().visible);
    EXPECT_FALSE(Window().activated);
  }
}

}  // namespace
}  // namespace tz::testing
