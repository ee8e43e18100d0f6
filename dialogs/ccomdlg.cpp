/*
 * Runs the system's file, colour, font and folder dialogs, and help, by filling a fresh record
 * from the object's fields and copying an accepted answer back into them. The fields outlive the
 * call, so one dialog's result feeds the next: ShowSave proposes the last file name, and the
 * colour and font dialogs share one colour. Form should be called first, as it supplies the owner
 * window and the device context that converts font sizes.
 */
#include "dialogs/ccomdlg.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/numbers.h"
#include "platform/help.h"
#include "platform/runtime.h"

namespace tz {

namespace {

// File and file-title buffers, the terminating NUL included.
constexpr int kFileBufferChars = 256;
// Folder browser buffers.
constexpr std::size_t kFolderBufferChars = 260;
constexpr DWORD kOpenFlags = platform::OFN_EXPLORER | platform::OFN_FILEMUSTEXIST |
                             platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags =
    platform::OFN_EXPLORER | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
constexpr DWORD kFontFlags = platform::CF_SCREENFONTS | platform::CF_PRINTERFONTS |
                             platform::CF_SHOWHELP | platform::CF_INITTOLOGFONTSTRUCT;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr std::size_t kLogFontBytes = sizeof(platform::LOGFONT);
const Text kOpenTitle = u"ﾌｧｲﾙを開く";
const Text kSaveTitle = u"ﾌｧｲﾙの保存";

// A file buffer: `content`, a NUL, then spaces up to the buffer's size. A proposal too long for
// the buffer is not proposed.
Text FileBuffer(const Text& content) {
  // One place is kept for the NUL: 255 characters fit, 256 give an empty proposal.
  Text buffer = content.size() < kFileBufferChars ? content : Text();
  buffer += u'\0';
  buffer.resize(kFileBufferChars, u' ');
  return buffer;
}

}  // namespace

Text cComDlg::CutAtNull(Text text) {
  const Text trimmed = text::Trim(text);
  const std::size_t nul = trimmed.find(u'\0');
  return nul == Text::npos ? trimmed : trimmed.substr(0, nul);
}

HWND cComDlg::OwnerWindow() const {
  return form_ != nullptr ? form_->hWnd() : 0;
}

HDC cComDlg::OwnerDeviceContext() const {
  return form_ != nullptr ? form_->hDC() : 0;
}

// Keeps a pointer, so the form must outlive its use here. The copy replaces font properties set
// earlier, so a caller's own font must be set after this call. CInt turns a size of 8.25 into 8.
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

platform::OPENFILENAME cComDlg::FileDialogRecord(const Text& proposal,
                                                 const Text& default_title) const {
  platform::OPENFILENAME ofn;
  ofn.lStructSize = platform::kOpenFileNameSize;
  ofn.hwndOwner = OwnerWindow();
  ofn.hInstance = platform::App().AppInstance();
  // An empty string ends the filter list, so two NULs follow the last pattern: one closes it, one
  // closes the list.
  ofn.lpstrFilter = text::ToAnsi(filter_ + Text(2, u'\0'));
  ofn.nFilterIndex = static_cast<DWORD>(filter_index_);
  ofn.lpstrFile = text::ToFileName(FileBuffer(proposal));
  ofn.nMaxFile = kFileBufferChars;
  ofn.lpstrFileTitle = text::ToFileName(FileBuffer({}));
  ofn.nMaxFileTitle = kFileBufferChars;
  ofn.lpstrInitialDir = text::ToFileName(init_dir_.empty() ? platform::App().AppPath() : init_dir_);
  ofn.lpstrTitle = text::ToAnsi(title_.empty() ? default_title : title_);
  return ofn;
}

bool cComDlg::TakeFileChoice(BOOL chosen, const platform::OPENFILENAME& ofn) {
  // BrowseForOpenFile and BrowseForSaveFile copy the names without looking at the result, so a
  // cancel has to reach them as empty text and not as the previous choice.
  if (chosen == 0) {
    file_name_.clear();
    file_title_.clear();
    return false;
  }
  file_name_ = CutAtNull(text::FromFileName(ofn.lpstrFile));
  file_title_ = CutAtNull(text::FromFileName(ofn.lpstrFileTitle));
  return true;
}

bool cComDlg::ShowOpen() {
  platform::OPENFILENAME ofn = FileDialogRecord({}, kOpenTitle);
  ofn.Flags = kOpenFlags;
  return TakeFileChoice(platform::GetOpenFileNameA(ofn), ofn);
}

bool cComDlg::ShowSave() {
  platform::OPENFILENAME ofn = FileDialogRecord(file_name_, kSaveTitle);
  ofn.Flags = kSaveFlags;
  ofn.lpstrDefExt = text::ToAnsi(def_ext_);
  return TakeFileChoice(platform::GetSaveFileNameA(ofn), ofn);
}

bool cComDlg::ShowColor() {
  std::array<COLORREF, 16> custom_colors;
  custom_colors.fill(kWhite);
  platform::CHOOSECOLOR cc;
  cc.lStructSize = platform::kChooseColorSize;
  cc.hwndOwner = OwnerWindow();
  cc.rgbResult = static_cast<COLORREF>(color_);
  cc.lpCustColors = custom_colors.data();
  cc.Flags = platform::CC_RGBINIT;
  // On a cancel color_ keeps its value, which PickColor then reads back as the unchanged colour.
  if (platform::ChooseColorA(cc) == 0) return false;
  color_ = static_cast<std::int32_t>(cc.rgbResult);
  return true;
}

platform::LOGFONT cComDlg::LogFontOfProperties() const {
  platform::LOGFONT log_font;
  log_font.lfWeight = font_bold_ ? 700 : 400;
  log_font.lfItalic = font_italic_ ? 1 : 0;
  log_font.lfUnderline = font_underline_ ? 1 : 0;
  log_font.lfStrikeOut = font_strikethru_ ? 1 : 0;
  const std::string face = platform::FaceNameBytes(font_name_);
  std::copy(face.begin(), face.end(), log_font.lfFaceName.begin());
  const double pixels_per_inch =
      platform::GetDeviceCaps(OwnerDeviceContext(), platform::LOGPIXELSY);
  // There are 72 points to an inch, so at 96 pixels per inch a pixel is 0.75 points and size 12
  // gives a height of 12 / 0.75 = 16.
  log_font.lfHeight = CLng(font_size_ / (72.0 / pixels_per_inch));
  return log_font;
}

void cComDlg::TakeFontChoice(const platform::LOGFONT& log_font, COLORREF color) {
  font_name_ = CutAtNull(
      text::FromAnsi(std::string_view(log_font.lfFaceName.data(), log_font.lfFaceName.size())));
  const double pixels_per_inch =
      platform::GetDeviceCaps(OwnerDeviceContext(), platform::LOGPIXELSY);
  // The inverse of LogFontOfProperties. The dialog may return a negative height, hence the
  // absolute value: at 96 pixels per inch -16 gives 12, and -15 gives 11.25, rounded to 11.
  font_size_ = CInt(std::abs(72.0 / pixels_per_inch * log_font.lfHeight));
  // Weights between the two that LogFontOfProperties writes are split here: 500 already counts as
  // bold and starts the next dialog at 700.
  font_bold_ = log_font.lfWeight >= 500;
  font_italic_ = log_font.lfItalic != 0;
  font_strikethru_ = log_font.lfStrikeOut != 0;
  color_ = static_cast<std::int32_t>(color);
  font_underline_ = log_font.lfUnderline != 0;
}

bool cComDlg::ShowFont(std::int16_t Flg) {
  platform::LOGFONT log_font = LogFontOfProperties();
  // A movable block has no fixed address until GlobalLock pins it, and cf.lpLogFont needs one; a
  // failed lock must still free the block.
  const HGLOBAL memory =
      platform::GlobalAlloc(platform::GMEM_MOVEABLE | platform::GMEM_ZEROINIT, kLogFontBytes);
  if (memory == 0) return false;
  void* address = platform::GlobalLock(memory);
  if (address == nullptr) {
    platform::GlobalFree(memory);
    return false;
  }
  platform::RtlMoveMemory(address, &log_font, kLogFontBytes);

  platform::CHOOSEFONT cf;
  cf.lStructSize = platform::kChooseFontSize;
  cf.hwndOwner = OwnerWindow();
  cf.lpLogFont = static_cast<platform::LOGFONT*>(address);
  cf.Flags = Flg == 0 ? kFontFlags : kFontFlags | platform::CF_EFFECTS;
  cf.rgbColors = static_cast<COLORREF>(color_);
  cf.nSizeMax = 9999;
  const BOOL chosen = platform::ChooseFontA(cf);

  // The record is copied out while the block is still locked, since address is invalid after the
  // unlock and the free. Both run before chosen is tested, so a cancel does not leak the block.
  platform::RtlMoveMemory(&log_font, address, kLogFontBytes);
  platform::GlobalUnlock(memory);
  platform::GlobalFree(memory);
  if (chosen == 0) return false;
  TakeFontChoice(log_font, cf.rgbColors);
  return true;
}

bool cComDlg::ShowFolder() {
  platform::BROWSEINFO bi;
  bi.hwndOwner = OwnerWindow();
  bi.pszDisplayName.assign(kFolderBufferChars, '\0');
  bi.lpszTitle = text::ToAnsi(title_);
  bi.ulFlags = platform::BIF_RETURNONLYFSDIRS;
  const platform::LPITEMIDLIST item_list = platform::SHBrowseForFolder(bi);
  if (item_list == nullptr) {
    folder_.clear();
    return false;
  }
  std::string path(kFolderBufferChars, '\0');
  platform::SHGetPathFromIDList(item_list, path);
  // The caller owns the list that SHBrowseForFolder returns, so it is freed once the path is read.
  platform::ILFree(item_list);
  folder_ = CutAtNull(text::FromFileName(path));
  return true;
}

bool cComDlg::ShowHelp(std::int16_t Flg) {
  const UINT command = Flg == 1 ? platform::HELP_CONTENTS : platform::HELP_QUIT;
  const std::string help_file = text::ToFileName(help_file_);
  return platform::WinHelpA(OwnerWindow(), help_file.c_str(), command, 0) != 0;
}

}  // namespace tz
