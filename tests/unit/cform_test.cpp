// The window utilities: the calls each method makes, with their values.
#include "window/cform.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/window_system.h"

namespace tz::testing {
namespace {

// Runs the window utilities of cForm against a fake backend that logs each system call as text,
// and compares that log with the exact calls and arguments expected. The fixture loads a hidden
// form with one button, so both have window handles to pass. Tests that make several rounds clear
// the log between them. Some also read the fake's own window state, which shows the effect of the
// calls and not just their order.
class TestForm : public forms::Form {
 public:
  forms::CommandButton button{this};
};

class CFormTest : public ::testing::Test {
 protected:
  CFormTest() { form_.Load(); }
  std::string Window() const { return std::to_string(form_.hWnd()); }

  // Declared first, so it is constructed before the form that needs window handles and destroyed
  // after it.
  fake::FakeBackend fake_;
  TestForm form_;
  cForm tool_;
};

TEST_F(CFormTest, WindowMoveReleasesTheCaptureAndPressesTheTitleBar) {
  // The capture must go first, or the form would keep the mouse and the simulated title bar press
  // could not start a move.
  tool_.Window_Move(form_);
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"ReleaseCapture()",
                                                   "SendMessageA(" + Window() + ", 161, 2, 0)"}));
}

TEST_F(CFormTest, CBUnDeformClearsOnlyTheMultilineBit) {
  const HWND button = form_.button.hWnd();
  // One style has the 0x2000 bit, one lacks it and one has every bit set: 0x50012000 becomes
  // 0x50010000, and -1 becomes -8193. The style is written back even when nothing changes.
  for (LONG style : {0x50012000, 0x50010000, -1}) {
    fake_.calls.clear();
    fake_.window_styles[button] = style;
    tool_.CBUnDeform(form_.button);
    const LONG expected = static_cast<LONG>(static_cast<DWORD>(style) & 0xFFFFDFFFu);
    EXPECT_EQ(fake_.calls,
              (std::vector<std::string>{"GetWindowLongA(" + std::to_string(button) + ", -16)",
                                        "SetWindowLongA(" + std::to_string(button) + ", -16, " +
                                            std::to_string(expected) + ")"}));
  }
}

TEST_F(CFormTest, DeleteEndMenuRemovesCloseFromTheWindowsOwnMenu) {
  tool_.DeleteEndMenu(form_);
  // The fake's system menu handle is the window's handle plus 0x10000.
  const std::string menu = std::to_string(0x10000 + form_.hWnd());
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"GetSystemMenu(" + Window() + ", 0)",
                                                   "RemoveMenu(" + menu + ", 61536, 0)"}));
}

TEST_F(CFormTest, FindWindowMatchesAnyClassForANullName) {
  const HWND shell = fake_.AddForeignWindow("Progman", "Program Manager");
  EXPECT_EQ(tool_.Find_Window(std::nullopt, u"Program Manager"), shell);
  EXPECT_EQ(tool_.Find_Window(u"Progman", std::nullopt), shell);
  EXPECT_EQ(tool_.Find_Window(u"Other", u"Program Manager"), 0);
  EXPECT_EQ(fake_.calls.front(), "FindWindowA(null, \"Program Manager\")");
}

TEST_F(CFormTest, TopMostAndBottomMostSwitchOnOnlyForExactlyOne) {
  const HWND shell = fake_.AddForeignWindow("Progman", "Program Manager");
  struct Case {
    std::int16_t flg;
    const char* insert_after;
    HWND parent;
  };
  for (const Case& c :
       {Case{1, "-1", shell}, Case{0, "-2", 0}, Case{-1, "-2", 0}, Case{2, "-2", 0}}) {
    SCOPED_TRACE(c.flg);
    fake_.calls.clear();
    tool_.Window_TopMost(form_, c.flg);
    EXPECT_EQ(fake_.calls.back(),
              "SetWindowPos(" + Window() + ", " + c.insert_after + ", 0, 0, 0, 0, 83)");
    tool_.Window_BottomMost(form_, c.flg);
    EXPECT_EQ(fake_.calls.back(), "SetParent(" + Window() + ", " + std::to_string(c.parent) + ")");
    // TopMost makes one call. BottomMost adds SetParent, preceded by FindWindowA for 1 alone,
    // hence three calls or two.
    EXPECT_EQ(fake_.calls.size(), c.flg == 1 ? 3u : 2u) << "only Flg 1 looks for the desktop";
  }
}

TEST_F(CFormTest, BottomMostWithoutADesktopWindowMakesTheWindowTopLevel) {
  // The failed search returns 0, which goes straight on to SetParent as the parent.
  tool_.Window_BottomMost(form_, 1);
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"FindWindowA(null, \"Program Manager\")",
                                                   "SetParent(" + Window() + ", 0)"}));
}

TEST_F(CFormTest, TopMostShowsAHiddenWindowWithoutActivatingIt) {
  ASSERT_FALSE(form_.Visible());
  tool_.Window_TopMost(form_, 1);
  EXPECT_TRUE(form_.Visible());
  const fake::FakeWindow* window = fake_.WindowOf(form_);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->topmost);
  EXPECT_FALSE(window->activated);
}

}  // namespace
}  // namespace tz::testing
