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

  // The groups of the place, the frame data file and the name.
  forms::ControlArray<forms::Frame> Frame1;
  static constexpr int kGroupPlace = 0;
  static constexpr int kGroupDataFile = 1;
  static constexpr int kGroupName = 2;
  forms::TextBox Txt_Name;
  // The place, indexed by ShortcutPlace: kPlaceDesktop, kPlaceStartup, kPlaceFolder.
  forms::ControlArray<forms::OptionButton> Op_Place;
  forms::TextBox Txt_Place;
  forms::CommandButton Btn_Place;
  forms::TextBox Txt_File;
  forms::CommandButton Btn_File;
  // kButtonOK and kButtonCancel: the array keeps its designer's name for both.
  forms::ControlArray<forms::CommandButton> Btn_OK;
  static constexpr int kButtonOK = 0;
  static constexpr int kButtonCancel = 1;
};

}  // namespace tz
