#include "dialogs/frame_color.h"

#include "core/module_tazel.h"
#include "dialogs/ccomdlg.h"
#include "window/form_tazel.h"

namespace tz {

void PickColor(std::int32_t& color) {
  ComDlg->Form(*FrameWindow);
  ComDlg->Color(color);
  ComDlg->ShowColor();
  color = ComDlg->Color();
}

// The colour is written back after a cancel too; it is then the one the frame had.
void ChangeFrameColor() {
  forms::PictureBox& frame = FrameWindow->Pic_Back(0);
  std::int32_t color = frame.BackColor();
  PickColor(color);
  frame.SetBackColor(color);
}

}  // namespace tz
