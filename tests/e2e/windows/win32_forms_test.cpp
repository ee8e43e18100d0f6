// The Win32 peers of a real form, the shortcut dialog, loaded hidden under the system's own
// window manager: the order of its child windows, the stops of the Tab key, its place inside
// another window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/runtime.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_picture.h"
#include "platform/win32/win32_runtime.h"
#include "platform/win32/win32_windows.h"
#include "shortcut/form_sc.h"

namespace {

class Win32FormsTest : public ::testing::Test {
 protected:
  Win32FormsTest() {
    tz::platform::BackendTable table;
    table.runtime = &runtime_;
    table.forms = &forms_;
    tz::platform::Connect(table);
    dialog_.Op_Place(0).SetValue(true);
    dialog_.Txt_Place.SetEnabled(false);
    dialog_.Btn_Place.SetEnabled(false);
    dialog_.Load();
    window_ = Window(dialog_);
  }
  ~Win32FormsTest() override {
    dialog_.Unload();
    tz::platform::Connect({});
  }

  static HWND Window(const tz::forms::Control& control) {
    return tz::win32::Native(control.hWnd());
  }

  // The stops of the Tab key from `from` on, as many as asked for.
  std::vector<HWND> TabStops(const tz::forms::Control& from, int count) const {
    std::vector<HWND> stops;
    HWND at = Window(from);
    for (int i = 0; i < count; ++i) stops.push_back(at = GetNextDlgTabItem(window_, at, FALSE));
    return stops;
  }

  tz::win32::Win32Runtime runtime_;
  tz::win32::Win32Forms forms_;
  tz::Form_SC dialog_;
  HWND window_ = nullptr;
};

TEST_F(Win32FormsTest, ChildWindowsInTabOrderWithTheGroupBoxesBelowTheirControls) {
  std::vector<HWND> order;
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    order.push_back(child);
  }
  const tz::Form_SC& d = dialog_;
  const std::vector<HWND> expected = {
      Window(d.Btn_OK(0)),   Window(d.Btn_OK(1)),   Window(d.Txt_Name),  Window(d.Op_Place(0)),
      Window(d.Op_Place(1)), Window(d.Op_Place(2)), Window(d.Txt_Place), Window(d.Btn_Place),
      Window(d.Txt_File),    Window(d.Btn_File),    Window(d.Frame1(0)), Window(d.Frame1(1)),
      Window(d.Frame1(2))};
  EXPECT_EQ(order, expected);
  // Nothing of the form is clipped out of the background that the group boxes show through.
  EXPECT_EQ(GetWindowLongW(window_, GWL_STYLE) & WS_CLIPCHILDREN, 0);
}

TEST_F(Win32FormsTest, TabEntersTheOptionGroupAtItsSelectionAndSkipsDisabledControls) {
  const tz::Form_SC& d = dialog_;
  EXPECT_EQ(TabStops(d.Btn_OK(0), 6),
            (std::vector<HWND>{Window(d.Btn_OK(1)), Window(d.Txt_Name), Window(d.Op_Place(0)),
                               Window(d.Txt_File), Window(d.Btn_File), Window(d.Btn_OK(0))}));
  dialog_.Op_Place(2).SetValue(true);
  dialog_.Txt_Place.SetEnabled(true);
  dialog_.Btn_Place.SetEnabled(true);
  EXPECT_EQ(TabStops(d.Txt_Name, 4), (std::vector<HWND>{Window(d.Op_Place(2)), Window(d.Txt_Place),
                                                        Window(d.Btn_Place), Window(d.Txt_File)}));
}

// A form inside another window, as the frame pinned into the desktop window, is placed where
// its model says on the screen: the system takes its place in the parent's client coordinates.
TEST_F(Win32FormsTest, FormInsideAnotherWindowIsPlacedOnTheScreen) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, -300, 100, 900, 700, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  tz::win32::Win32Windows windows;
  windows.SetParent(dialog_.hWnd(), tz::win32::Handle(parent));
  const tz::platform::ScreenInfo& screen = tz::platform::Screen();
  const float tx = screen.TwipsPerPixelX(), ty = screen.TwipsPerPixelY();
  dialog_.Move(-250 * tx, 150 * ty);
  RECT placed{};
  GetWindowRect(window_, &placed);
  EXPECT_EQ(std::make_pair(placed.left, placed.top), std::make_pair(-250L, 150L));
  windows.SetParent(dialog_.hWnd(), 0);
  dialog_.Move(40 * tx, 60 * ty);
  GetWindowRect(window_, &placed);
  EXPECT_EQ(std::make_pair(placed.left, placed.top), std::make_pair(40L, 60L));
  DestroyWindow(parent);
}

// A sizable form without a title bar draws the 4-pixel border of every build, and the user
// drags it no smaller than the form's smallest client area and that border.
class TitlelessForm : public tz::forms::Form {
 public:
  TitlelessForm() { SetStyle({tz::forms::BorderStyle::Sizable, false, false, false, false}); }
};

TEST_F(Win32FormsTest, SizableFormWithoutTitleBarHasTheOwnBorderAndSmallestSize) {
  TitlelessForm frame;
  frame.SetSmallestClientArea(21, 21);
  frame.Load();
  HWND window = Window(frame);
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  EXPECT_EQ(outer.right - outer.left - client.right, 8);
  EXPECT_EQ(outer.bottom - outer.top - client.bottom, 8);
  MINMAXINFO sizes{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&sizes));
  EXPECT_EQ(std::make_pair(sizes.ptMinTrackSize.x, sizes.ptMinTrackSize.y),
            std::make_pair(29L, 29L));
  frame.Unload();
}

// A placeable metafile of 400 x 300 units at 96 an inch: `texts` ExtTextOut records, each of
// `length` letters.
std::string TextMetafile(int texts, int length) {
  auto word = [](std::string& to, unsigned value) {
    to += static_cast<char>(value & 0xFF);
    to += static_cast<char>(value >> 8 & 0xFF);
  };
  std::string records;
  for (int i = 0; i < texts; ++i) {
    const unsigned words = 3 + 4 + static_cast<unsigned>(length + 1) / 2;
    word(records, words & 0xFFFF), word(records, words >> 16), word(records, 0x0A32);
    for (unsigned w : {10u, 10u, static_cast<unsigned>(length), 0u}) word(records, w);
    records += std::string(static_cast<std::size_t>(length), 'W');
    if (length % 2 != 0) records += '\0';
  }
  word(records, 3), word(records, 0), word(records, 0);  // the end record
  std::string file;
  const unsigned placeable[] = {0xCDD7, 0x9AC6, 0, 0, 0, 400, 300, 96, 0, 0};
  unsigned checksum = 0;
  for (unsigned w : placeable) word(file, w), checksum ^= w;
  word(file, checksum);
  const std::size_t size = (18 + records.size()) / 2;
  for (unsigned w : {1u, 9u, 0x0300u, static_cast<unsigned>(size & 0xFFFF),
                     static_cast<unsigned>(size >> 16), 0u, 3u + 4u + (length + 1u) / 2u, 0u, 0u}) {
    word(file, w);
  }
  return file + records;
}

// A metafile without the placeable header: its window at -50, 20 of 300 x 200 units, which
// `window_extent` false leaves out.
std::string PlainMetafile(bool window_extent) {
  std::string file;
  auto word = [&file](unsigned value) {
    file += static_cast<char>(value & 0xFF);
    file += static_cast<char>(value >> 8 & 0xFF);
  };
  const unsigned size = 9 + 5 + (window_extent ? 5 : 0) + 3;
  for (unsigned w : {1u, 9u, 0x0300u, size, 0u, 0u, 5u, 0u, 0u}) word(w);
  for (unsigned w : {5u, 0u, 0x020Bu, 20u, 0xFFCEu}) word(w);  // window origin (y, x)
  if (window_extent) {
    for (unsigned w : {5u, 0u, 0x020Cu, 200u, 300u}) word(w);  // window extent (y, x)
  }
  for (unsigned w : {3u, 0u, 0u}) word(w);  // the end record
  return file;
}

// Without its placeable header a metafile is shown at its first window's size at 96 dots per
// inch, as by the shared decoders; without a window extent it declares no size and is refused.
TEST_F(Win32FormsTest, MetafileWithoutPlaceableHeaderTakesItsWindowsSize) {
  const tz::platform::PictureRef shown = tz::win32::LoadPictureBytes(PlainMetafile(true), 0, 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_NEAR(shown->Width(), 4500, 15);
  EXPECT_NEAR(shown->Height(), 3000, 15);
  EXPECT_EQ(tz::win32::LoadPictureBytes(PlainMetafile(false), 0, 0), nullptr);
}

// The system's player cannot be bounded while it plays: a metafile that would take the shared
// player more than its work bound (32 million letters of text) never reaches it, and one within
// the bounds is shown by it as before.
TEST_F(Win32FormsTest, MetafilesBeyondTheBoundsNeverReachTheSystemsPlayer) {
  EXPECT_NE(tz::win32::LoadPictureBytes(TextMetafile(1, 5), 1024, 768), nullptr);
  EXPECT_EQ(tz::win32::LoadPictureBytes(TextMetafile(1000, 32000), 1024, 768), nullptr);
}

}  // namespace
