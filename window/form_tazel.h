// The frame window: a picture inside a coloured frame, with no title bar; its layout rule, its
// mouse rule and the popup menu that holds every command.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"

namespace tz {

class Form_TAZEL : public forms::Form {
 public:
  Form_TAZEL();
  ~Form_TAZEL() override;

  // The frame, filling the client area, and the hidden box that measures a picture.
  forms::ControlArray<forms::PictureBox> Pic_Back;
  static constexpr int kBackFrame = 0;
  static constexpr int kBackMeasure = 1;
  // The picture, stretched inside its sunken border, kPictureMarginPixels inside the frame.
  forms::Image Img_Pic;

  // The popup menu. Its arrays keep their designer's names; the items' indices are named below,
  // in the order the items stand (the separators between them have indices too).
  forms::MenuItem Pop_Menu;
  // The menu's own items.
  forms::ControlArray<forms::MenuItem> SPop_1;
  static constexpr int kItemLoadSave = 1;  // opens SPop_3
  static constexpr int kItemDisplay = 3;   // opens SPop_2
  static constexpr int kItemFrameColor = 4;
  static constexpr int kItemShortcut = 6;
  static constexpr int kItemHelp = 8;
  static constexpr int kItemExit = 10;
  // The display modes, indexed by the mode: 1 always in front, 2 normal, 3 always behind.
  forms::ControlArray<forms::MenuItem> SPop_2;
  // Loading and saving.
  forms::ControlArray<forms::MenuItem> SPop_3;
  static constexpr int kItemLoadPicture = 1;
  static constexpr int kItemLoadFrameData = 2;
  static constexpr int kItemSaveFrameData = 4;

 private:
  void Form_Resize();
  void Img_Pic_MouseDown(int button);
  void Pic_Back_MouseDown(int index, int button);
  void MouseRule(int button);
  void SPop_1_Click(int index);
  void SPop_2_Click(int index);
  void SPop_3_Click(int index);
};

}  // namespace tz
