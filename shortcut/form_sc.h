// The shortcut dialog: a name for the shortcut, the place it goes to and the frame data file it
// starts the program with. Its handlers are connected by ShowShortcutDialog.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace tz {

class Form_SC : public forms::Form {
 public:
  Form_SC();
  ~Form_SC() override;

  // 0 the place, 1 the frame data file, 2 the name.
  forms::ControlArray<forms::Frame> Frame1;
  forms::TextBox Txt_Name;
  // The place: 0 the desktop, 1 the startup folder, 2 the folder in Txt_Place.
  forms::ControlArray<forms::OptionButton> Op_Place;
  forms::TextBox Txt_Place;
  forms::CommandButton Btn_Place;
  forms::TextBox Txt_File;
  forms::CommandButton Btn_File;
  // 0 OK, 1 Cancel.
  forms::ControlArray<forms::CommandButton> Btn_OK;
};

}  // namespace tz
