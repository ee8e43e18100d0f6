// The one object through which the program runs the common dialogs and help for its current
// owner form. It keeps the settings of the next dialog and the results of the last one; nothing
// is reset between dialogs.
#pragma once

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/forms/form.h"
#include "platform/text.h"

namespace tz {

class cComDlg {
 public:
  // Read-only.
  const Text& Folder() const { return folder_; }
  const Text& File_Title() const { return file_title_; }

  // Read and write.
  const Text& File_Name() const { return file_name_; }
  void File_Name(const Text& plFile_Name) { file_name_ = plFile_Name; }
  const Text& FontName() const { return font_name_; }
  void FontName(const Text& plFontName) { font_name_ = plFontName; }
  bool FontBold() const { return font_bold_; }
  void FontBold(bool plFontBold) { font_bold_ = plFontBold; }
  bool FontItalic() const { return font_italic_; }
  void FontItalic(bool plFontItalic) { font_italic_ = plFontItalic; }
  bool FontStrikethru() const { return font_strikethru_; }
  void FontStrikethru(bool plFontStrikethru) { font_strikethru_ = plFontStrikethru; }
  bool FontUnderline() const { return font_underline_; }
  void FontUnderline(bool plFontUnderline) { font_underline_ = plFontUnderline; }
  std::int16_t FontSize() const { return font_size_; }
  void FontSize(std::int16_t plFontSize) { font_size_ = plFontSize; }
  std::int32_t Color() const { return color_; }
  void Color(std::int32_t plColor) { color_ = plColor; }

  // Write-only.
  // Makes `plForm` the owner of the dialogs and copies its font into the font properties.
  void Form(forms::Form& plForm);
  void Title(const Text& plTitle) { title_ = plTitle; }
  void Filter(const Text& plFilter) { filter_ = plFilter; }
  void InitDir(const Text& plInitDir) { init_dir_ = plInitDir; }
  void DefExt(const Text& plDefExt) { def_ext_ = plDefExt; }
  void Help_File(const Text& plHelp_File) { help_file_ = plHelp_File; }
  void FilterIndex(std::int32_t plFilterIndex) { filter_index_ = plFilterIndex; }

  // Each Show method runs one modal dialog for the owner form and returns false for a cancel
  // and for every failure alike.
  bool ShowOpen();
  bool ShowSave();
  bool ShowColor();
  // Flg non-zero also offers the effects (strikeout, underline, colour).
  bool ShowFont(std::int16_t Flg);
  bool ShowFolder();
  // Flg 1 opens the help file's contents; any other value closes help. True when the help
  // system accepted the command.
  bool ShowHelp(std::int16_t Flg);

 private:
  friend struct cComDlgTestAccess;

  // Trims spaces, then cuts at the first NUL: how every text that a dialog wrote comes back.
  static Text CutAtNull(Text text);
  // The owner's window and device context; 0 before any owner was assigned.
  HWND OwnerWindow() const;
  HDC OwnerDeviceContext() const;
  // The open and save dialogs' common record: `proposal` in the file buffer, `default_title`
  // when Title is empty.
  platform::OPENFILENAME FileDialogRecord(const Text& proposal, const Text& default_title) const;
  // File_Name and File_Title from a file dialog's answer; both empty when nothing was chosen.
  bool TakeFileChoice(BOOL chosen, const platform::OPENFILENAME& ofn);
  platform::LOGFONT LogFontOfProperties() const;
  void TakeFontChoice(const platform::LOGFONT& log_font, COLORREF color);

  forms::Form* form_ = nullptr;
  Text title_;
  Text filter_;
  std::int32_t filter_index_ = 0;
  Text init_dir_;
  Text def_ext_;
  Text file_name_;
  Text file_title_;
  std::int32_t color_ = 0;
  Text font_name_;
  std::int16_t font_size_ = 0;
  bool font_bold_ = false;
  bool font_italic_ = false;
  bool font_strikethru_ = false;
  bool font_underline_ = false;
  Text help_file_;
  Text folder_;
};

}  // namespace tz
