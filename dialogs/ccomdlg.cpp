#include "dialogs/ccomdlg.h"

#include "core/numbers.h"
#include "platform/help.h"

namespace tz {

void cComDlg::Form(forms::Form& plForm) {
  form_ = &plForm;
  const forms::Font& font = plForm.Font();
  font_name_ = font.Name;
  font_size_ = CInt(font.Size);
  font_bold_ = font.Bold;
  font_italic_ = font.Italic;
  font_strikethru_ = font.Strikethru;
  font_underline_ = font.Underline;
}

bool cComDlg::ShowOpen() {
  return false;
}
bool cComDlg::ShowSave() {
  return false;
}
bool cComDlg::ShowColor() {
  return false;
}
bool cComDlg::ShowFont(std::int16_t) {
  return false;
}
bool cComDlg::ShowFolder() {
  return false;
}

bool cComDlg::ShowHelp(std::int16_t Flg) {
  const UINT command = Flg == 1 ? platform::HELP_CONTENTS : platform::HELP_QUIT;
  const std::string help_file = text::ToAnsi(help_file_);
  return platform::WinHelpA(form_->hWnd(), help_file.c_str(), command, 0) != 0;
}

}  // namespace tz
