/*
 * Builds the frame window with its picture and popup menus, and routes window, mouse and menu
 * events to the code that acts on them. The constructor creates the controls, gives them their
 * design places and only then connects the handlers. From there a resize lays out the frame and
 * picture again, a mouse press drags the window or opens the menu, and a menu click is dispatched
 * by its item number. The numbers come from the position of each caption in the constructor's
 * lists, so lists and switches must change together.
 */
#include "window/form_tazel.h"

#include "assets/assets.h"
#include "core/dropped_files.h"
#include "core/frame_data.h"
#include "core/frame_placement.h"
#include "core/module_tazel.h"
#include "core/picture_loading.h"
#include "dialogs/frame_color.h"
#include "dialogs/help_contents.h"
#include "platform/runtime.h"
#include "shortcut/shortcut_dialog.h"
#include "window/cform.h"
#include "window/display_mode.h"
#include "window/frame_geometry.h"

namespace tz {

namespace {

// Blue is the high one of the three colour bytes: 0x80 there is half-strength blue, with no green
// or red.
constexpr std::int32_t kNavy = 0x00800000;

// The program's own pictures, small ones, held whole: loaded with no bound.
platform::PictureRef Resource(const unsigned char* data, std::size_t size) {
  return platform::App().LoadPictureData({reinterpret_cast<const char*>(data), size}, {});
}

}  // namespace

// Img_Pic takes a box of Pic_Back as its parent, and SPop_2 and SPop_3 hang under items of SPop_1.
// Members are initialised in the order of their declaration, so the class must declare each parent
// before what is built on it.
Form_TAZEL::Form_TAZEL()
    : Pic_Back(0,
               [this](auto& boxes) {
                 forms::PictureBox& frame = boxes.Add(this);
                 boxes.Add(&frame);
               }),
      Img_Pic(&Pic_Back(kBackFrame)),
      Pop_Menu(nullptr),
      SPop_1(
          1,
          [this](auto& items) {
            for (const char16_t* caption : {u"読込み，保存", u"-", u"表　示", u"Tazel縁の色", u"-",
                                            u"ｼｮｰﾄｶｯﾄの作成", u"-", u"ヘルプ", u"-", u"終　了"}) {
              items.Add(&Pop_Menu, caption);
            }
          }),
      SPop_2(
          1,
          [this](auto& items) {
            // These stand in the order of the display modes 1 to 3, which lets the item number
            // serve as the mode.
            for (const char16_t* caption : {u"常に手前に表示", u"普通に表示", u"常に背面に表示"}) {
              items.Add(&SPop_1(kItemDisplay), caption);
            }
          }),
      SPop_3(1, [this](auto& items) {
        for (const char16_t* caption :
             {u"絵の読込み", u"Tazelﾃﾞｰﾀの読込み", u"-", u"Tazelﾃﾞｰﾀの保存"}) {
          items.Add(&SPop_1(kItemLoadSave), caption);
        }
      }) {
  SetStyle({.Border = forms::BorderStyle::Sizable,
            .ControlBox = false,
            .MinButton = false,
            .MaxButton = false,
            .ShowInTaskbar = false});
  SetDesignClientArea(3030, 2160, 5175, 2910);
  SetSmallestClientArea(kSmallestClientPixels, kSmallestClientPixels);
  SetIcon(Resource(assets::tazel_ico, assets::tazel_ico_size));

  forms::PictureBox& frame = Pic_Back(kBackFrame);
  frame.SetBackColor(kNavy);
  frame.SetBorderStyle(0);
  frame.Move(0, 0, 4695, 2655);

  forms::PictureBox& measure = Pic_Back(kBackMeasure);
  measure.SetVisible(false);
  measure.SetAutoSize(true);
  measure.SetBorderStyle(0);
  measure.SetBackColor(0x00000000);
  measure.Move(3600, 720, 975, 975);

  Img_Pic.SetStretch(true);
  Img_Pic.SetBorderStyle(1);
  Img_Pic.SetPicture(Resource(assets::titlecard_bmp, assets::titlecard_bmp_size));
  Img_Pic.Move(120, 120, 3375, 2415);

  Pop_Menu.SetVisible(false);

  // Connected after the sizes and places above are set, so that none of those calls runs
  // Form_Resize on a half-prepared form.
  Resize = [this] { Form_Resize(); };
  FilesDropped = [](const std::vector<Text>& paths) { LoadDroppedFiles(paths); };
  DisplayChange = [this](float left, float top, float width, float height) {
    FollowMonitorChange(*this, left, top, width, height);
  };
  // Closing the frame through the window system (Alt+F4) is the exit command.
  CloseRequested = [] { ExitProgram(); };
  Img_Pic.MouseDown = [this](int button, int, float, float) { Img_Pic_MouseDown(button); };
  for (int i = Pic_Back.LBound(); i <= Pic_Back.UBound(); ++i) {
    // The index is captured by value, so each handler keeps its own number after the loop has
    // ended.
    Pic_Back(i).MouseDown = [this, i](int button, int, float, float) {
      Pic_Back_MouseDown(i, button);
    };
  }
  for (int i = SPop_1.LBound(); i <= SPop_1.UBound(); ++i) {
    SPop_1(i).Click = [this, i] { SPop_1_Click(i); };
  }
  for (int i = SPop_2.LBound(); i <= SPop_2.UBound(); ++i) {
    SPop_2(i).Click = [this, i] { SPop_2_Click(i); };
  }
  for (int i = SPop_3.LBound(); i <= SPop_3.UBound(); ++i) {
    SPop_3(i).Click = [this, i] { SPop_3_Click(i); };
  }
}

Form_TAZEL::~Form_TAZEL() {
  // Runs in the destructor's body, while the controls are still alive; the members are destroyed
  // only afterwards.
  Unload();
}

// The frame covers the client area and the picture stands kPictureMarginPixels inside it. A
// client area with no room for both margins in either direction is widened to
// kWidenedClientPixels; the nested Resize that this raises lays the frame out anew and corrects
// the other direction too.
void Form_TAZEL::Form_Resize() {
  forms::PictureBox& frame = Pic_Back(kBackFrame);
  frame.Move(0, 0, ScaleWidth(), ScaleHeight());
  // Both margins together, in twips. With a margin of 8 pixels and 15 twips to a pixel this would
  // be 240: a frame 240 wide counts as having no room, and one of 255 leaves the picture 15.
  const double margin_x = 2.0 * kPictureMarginPixels * TwipsPerPixelX;
  const double margin_y = 2.0 * kPictureMarginPixels * TwipsPerPixelY;
  if (static_cast<double>(frame.Width()) - margin_x <= 0) {
    // SetWidth takes the outer width, hence the border on top of the client pixels.
    // kWidenedClientPixels must exceed two margins, or the nested Resize would again find no room.
    // The return leaves the layout to that nested call.
    SetWidth(static_cast<float>(BorderTwips + kWidenedClientPixels * TwipsPerPixelX));
    return;
  }
  if (static_cast<double>(frame.Height()) - margin_y <= 0) {
    SetHeight(static_cast<float>(BorderTwips + kWidenedClientPixels * TwipsPerPixelY));
    return;
  }
  // Both checks have passed here, so the width and height given to the picture are above 0.
  Img_Pic.Move(static_cast<float>(kPictureMarginPixels * TwipsPerPixelX),
               static_cast<float>(kPictureMarginPixels * TwipsPerPixelY),
               static_cast<float>(frame.Width() - margin_x),
               static_cast<float>(frame.Height() - margin_y));
}

// The picture covers most of the frame box, so presses on it need the same rule as presses on the
// margin around it.
void Form_TAZEL::Img_Pic_MouseDown(int button) {
  MouseRule(button);
}

void Form_TAZEL::Pic_Back_MouseDown(int index, int button) {
  if (index == kBackFrame) MouseRule(button);
}

// The left button drags the window as if by its title bar; the right button opens the menu.
void Form_TAZEL::MouseRule(int button) {
  if (button == forms::vbLeftButton) {
    FormTool->Window_Move(*this);
  } else if (button == forms::vbRightButton) {
    PopupMenu(Pop_Menu, forms::vbPopupMenuRightButton);
  }
}

void Form_TAZEL::SPop_1_Click(int index) {
  switch (index) {
    case kItemFrameColor:
      ChangeFrameColor();
      break;
    case kItemShortcut:
      ShowShortcutDialog();
      break;
    case kItemHelp:
      ShowHelpContents();
      break;
    case kItemExit:
      ExitProgram();
      break;
    // Every item has a Click handler, so separators and the two items that open submenus would
    // also arrive here, and do nothing.
    default:
      break;
  }
}

void Form_TAZEL::SPop_2_Click(int index) {
  // Item 2, for example, becomes kModeNormal. The check mark is not set here: SetDisplayMode moves
  // it once the mode is applied.
  std::int16_t mode = static_cast<std::int16_t>(index);
  SetDisplayMode(mode);
}

void Form_TAZEL::SPop_3_Click(int index) {
  switch (index) {
    case kItemLoadPicture:
      LoadPictureFile();
      break;
    case kItemLoadFrameData:
      LoadFrameData(1);
      break;
    case kItemSaveFrameData:
      SaveFrameData();
      break;
    // The separator, item 3, ends up here.
    default:
      break;
  }
}

}  // namespace tz
