// The frame window: its layout rule, its mouse rule and its popup menu.
#include "fixture.h"
#include "platform/forms/menu.h"
#include "platform/help.h"

namespace tz::testing {
namespace {

// Drives the frame window on the fake backend and checks what it does to its controls, its menu
// and the recorded system calls. Start runs Main before each test, so Frame() is valid from the
// first line of a test body. Input goes in through the Input... methods or Move; results are read
// back from the controls and from fake_, which collects system calls as text and popup menus as
// pointers. Tests that count calls clear those lists first, and tests that need the user to act
// inside a call set a hook on fake_ before the input.
class FrameWindowTest : public ProgramTest {
 protected:
  void SetUp() override { Start(); }
  // Sets the window's client area to w × h pixels in one move.
  void SetClientPixels(int w, int h) {
    // Move takes the outer size in twips, so the border is added to the client size: 344 pixels
    // give 344 * 15 = 5160 twips plus BorderTwips. Passing the current Left and Top leaves the
    // window where it is.
    Frame().Move(Frame().Left(), Frame().Top(), static_cast<float>(BorderTwips + w * 15),
                 static_cast<float>(BorderTwips + h * 15));
  }
};

TEST_F(FrameWindowTest, LayoutRule) {
  struct Case {
    int client_w, client_h;
    int expect_client_w, expect_client_h;
    int expect_pic_w, expect_pic_h;  // Img_Pic; -1 where the rule stopped before placing it
  };
  // The picture keeps 10 pixels free on each side, so its size is the client size less 20: 344
  // gives 324. At 20 nothing would be left, which is why 20 is widened to 25 (picture 5) while 21
  // stands (picture 1).
  const Case cases[] = {
      {344, 264, 344, 264, 324, 244},  // an ordinary size
      {20, 100, 25, 100, 5, 80},       // exactly 20 wide: widened to 25
      {21, 100, 21, 100, 1, 80},       // 21 wide stays, the picture 1 pixel wide
      {100, 20, 100, 25, 80, 5},       // exactly 20 high
      {10, 10, 25, 25, 5, 5},          // both too small: width first, the nested run the height
  };
  for (const Case& c : cases) {
    SetClientPixels(c.client_w, c.client_h);
    SCOPED_TRACE(std::to_string(c.client_w) + " x " + std::to_string(c.client_h));
    EXPECT_EQ(ClientWidthPixels(), c.expect_client_w);
    EXPECT_EQ(ClientHeightPixels(), c.expect_client_h);
    // Pic_Back(0) has to cover the whole client area, including after the rule has enlarged the
    // window.
    EXPECT_EQ(Pixels(Frame().Pic_Back(0).Width()), c.expect_client_w);
    EXPECT_EQ(Pixels(Frame().Pic_Back(0).Height()), c.expect_client_h);
    EXPECT_EQ(Pixels(Frame().Img_Pic.Left()), 10);
    EXPECT_EQ(Pixels(Frame().Img_Pic.Top()), 10);
    EXPECT_EQ(Pixels(Frame().Img_Pic.Width()), c.expect_pic_w);
    EXPECT_EQ(Pixels(Frame().Img_Pic.Height()), c.expect_pic_h);
  }
}

TEST_F(FrameWindowTest, ResizeByTheUserRunsTheLayoutRule) {
  Frame().InputResized(static_cast<float>(BorderTwips + 400 * 15),
                       static_cast<float>(BorderTwips + 300 * 15));
  EXPECT_EQ(Pixels(Frame().Img_Pic.Width()), 380);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Height()), 280);
}

TEST_F(FrameWindowTest, MouseRuleByButtonAndControl) {
  const std::string drag = "SendMessageA(" + std::to_string(Frame().hWnd()) + ", 161, 2, 0)";
  struct Case {
    const char* control;
    int button;
    bool drags;
    bool opens_menu;
  };
  const Case cases[] = {
      {"Img_Pic", forms::vbLeftButton, true, false},
      {"Img_Pic", forms::vbRightButton, false, true},
      {"Img_Pic", forms::vbMiddleButton, false, false},
      {"Pic_Back(0)", forms::vbLeftButton, true, false},
      {"Pic_Back(0)", forms::vbRightButton, false, true},
      {"Pic_Back(0)", forms::vbMiddleButton, false, false},
      {"Pic_Back(1)", forms::vbLeftButton, false, false},
      {"Pic_Back(1)", forms::vbRightButton, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " button " + std::to_string(c.button));
    fake_.calls.clear();
    fake_.popup_menus.clear();
    const std::string name = c.control;
    if (name == "Img_Pic") Frame().Img_Pic.InputMouseDown(c.button, 0, 0, 0);
    if (name == "Pic_Back(0)") Frame().Pic_Back(0).InputMouseDown(c.button, 0, 0, 0);
    if (name == "Pic_Back(1)") Frame().Pic_Back(1).InputMouseDown(c.button, 0, 0, 0);
    if (c.drags) {
      // Comparing the whole list also fixes the order, ReleaseCapture before SendMessageA, and
      // rules out further calls.
      EXPECT_EQ(fake_.calls, (std::vector<std::string>{"ReleaseCapture()", drag}));
    } else {
      EXPECT_TRUE(fake_.calls.empty());
    }
    // An assertion that stops the test, because the lines below read element 0.
    ASSERT_EQ(fake_.popup_menus.size(), c.opens_menu ? 1u : 0u);
    if (c.opens_menu) {
      EXPECT_EQ(fake_.popup_menus[0], &Frame().Pop_Menu);
      EXPECT_EQ(fake_.popup_flags[0], forms::vbPopupMenuRightButton);
    }
  }
}

TEST_F(FrameWindowTest, DragMovesTheWindowInsideTheMoveLoop) {
  // Plays the user's drag: 1500 and 900 twips are 100 and 60 pixels at 15 twips per pixel. The new
  // position must be in place once InputMouseDown returns.
  fake_.move_loop = [](forms::Form& form) {
    form.InputMoved(form.Left() + 1500, form.Top() + 900);
  };
  const float left = Frame().Left(), top = Frame().Top();
  Frame().Img_Pic.InputMouseDown(forms::vbLeftButton, 0, 0, 0);
  EXPECT_EQ(Frame().Left(), left + 1500);
  EXPECT_EQ(Frame().Top(), top + 900);
}

// Captions as the menu shows them, children indented; "-" is a separator.
void Outline(const forms::MenuItem& item, const std::u16string& indent, std::u16string& out) {
  // Depth first, each parent before its children. The item passed in is not written itself, so the
  // outline starts with the entries of Pop_Menu.
  for (const forms::MenuItem* child : item.Items()) {
    out += indent + child->Caption() + u"\n";
    Outline(*child, indent + u"  ", out);
  }
}

TEST_F(FrameWindowTest, PopupMenuHoldsEveryItemInOrder) {
  std::u16string outline;
  Outline(Frame().Pop_Menu, u"", outline);
  EXPECT_EQ(outline,
            u"読込み，保存\n  絵の読込み\n  Tazelﾃﾞｰﾀの読込み\n  -\n  Tazelﾃﾞｰﾀの保存\n-\n"
            u"表　示\n  常に手前に表示\n  普通に表示\n  常に背面に表示\n"
            u"Tazel縁の色\n-\nｼｮｰﾄｶｯﾄの作成\n-\nヘルプ\n-\n終　了\n");
  EXPECT_FALSE(Frame().Pop_Menu.Visible());
}

TEST_F(FrameWindowTest, SubmenuParentsAndSeparatorsRunNothing) {
  fake_.calls.clear();
  // Indexes count from 1 in menu order: 1 and 3 open submenus, 2, 5, 7 and 9 are separators. The
  // ones left out, 4, 6, 8 and 10, are commands.
  for (int index : {1, 2, 3, 5, 7, 9}) Frame().SPop_1(index).InputClick();
  Frame().SPop_3(3).InputClick();
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_TRUE(fake_.message_boxes.empty());
  EXPECT_FALSE(fake_.ended);
  EXPECT_NE(FrameWindow, nullptr);
}

TEST_F(FrameWindowTest, RightClickThenChoosingAnItemRunsIt) {
  // Answers the popup as if the user had picked the first display mode. Main leaves item 2
  // checked, so the test also shows that the check mark moves.
  fake_.choose_menu_item = [this](forms::MenuItem&) { return &Frame().SPop_2(1); };
  Frame().Img_Pic.InputMouseDown(forms::vbRightButton, 0, 0, 0);
  EXPECT_TRUE(Frame().SPop_2(1).Checked());
  EXPECT_FALSE(Frame().SPop_2(2).Checked());
}

// Closing the frame through the window system (Alt+F4) is the exit command: help is closed too.
TEST_F(FrameWindowTest, ClosingTheFrameThroughTheWindowSystemIsTheExitCommand) {
  // Taken before closing, since Frame() dereferences FrameWindow and the exit command sets that to
  // null.
  forms::Form& frame = Frame();
  frame.InputClosed();
  EXPECT_FALSE(frame.Loaded());
  EXPECT_TRUE(fake_.ended);
  const std::string quit = ", " + std::to_string(platform::HELP_QUIT) + ", 0)";
  ASSERT_FALSE(fake_.calls.empty());
  const std::string& last = fake_.calls.back();
  // Only the start and end are compared, as the window handle and help path lie between. The size
  // test must come before the subtraction, which would wrap around on a shorter string.
  EXPECT_TRUE(last.rfind("WinHelpA(", 0) == 0 && last.size() > quit.size() &&
              last.compare(last.size() - quit.size(), quit.size(), quit) == 0)
      << last;
}

}  // namespace
}  // namespace tz::testing
