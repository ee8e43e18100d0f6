#include "platform/win32/win32_dialogs.h"

#include <vector>

namespace win32 {

namespace {

using tz::platform::OPENFILENAME;

const char* OrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// Runs an open or save dialog on the system's record and copies the buffers back.
template <class Dialog>
tz::BOOL RunFileDialog(OPENFILENAME& ofn, Dialog dialog) {
  std::vector<char> file(ofn.lpstrFile.begin(), ofn.lpstrFile.end());
  std::vector<char> title(ofn.lpstrFileTitle.begin(), ofn.lpstrFileTitle.end());
  file.resize(std::max<std::size_t>(file.size(), ofn.nMaxFile) + 1, '\0');
  title.resize(std::max<std::size_t>(title.size(), ofn.nMaxFileTitle) + 1, '\0');
  OPENFILENAMEA native{};
  native.lStructSize = sizeof native;
  native.hwndOwner = Native(ofn.hwndOwner);
  native.hInstance = reinterpret_cast<HINSTANCE>(ofn.hInstance);
  native.lpstrFilter = ofn.lpstrFilter.c_str();
  native.nFilterIndex = ofn.nFilterIndex;
  native.lpstrFile = file.data();
  native.nMaxFile = ofn.nMaxFile;
  native.lpstrFileTitle = title.data();
  native.nMaxFileTitle = ofn.nMaxFileTitle;
  native.lpstrInitialDir = ofn.lpstrInitialDir.c_str();
  native.lpstrTitle = ofn.lpstrTitle.c_str();
  native.Flags = ofn.Flags;
  native.lpstrDefExt = OrNull(ofn.lpstrDefExt);
  const tz::BOOL chosen = dialog(&native);
  ofn.lpstrFile.assign(file.data(), ofn.lpstrFile.size());
  ofn.lpstrFileTitle.assign(title.data(), ofn.lpstrFileTitle.size());
  ofn.nFileOffset = native.nFileOffset;
  ofn.nFileExtension = native.nFileExtension;
  return chosen;
}

}  // namespace

tz::BOOL Win32Dialogs::GetOpenFileNameA(OPENFILENAME& ofn) {
  return RunFileDialog(ofn, [](OPENFILENAMEA* native) { return ::GetOpenFileNameA(native); });
}

tz::BOOL Win32Dialogs::GetSaveFileNameA(OPENFILENAME& ofn) {
  return RunFileDialog(ofn, [](OPENFILENAMEA* native) { return ::GetSaveFileNameA(native); });
}

tz::DWORD Win32Dialogs::CommDlgExtendedError() {
  return ::CommDlgExtendedError();
}

tz::BOOL Win32Dialogs::ChooseColorA(tz::platform::CHOOSECOLOR& cc) {
  CHOOSECOLORA native{};
  native.lStructSize = sizeof native;
  native.hwndOwner = Native(cc.hwndOwner);
  native.rgbResult = cc.rgbResult;
  native.lpCustColors = reinterpret_cast<COLORREF*>(cc.lpCustColors);
  native.Flags = cc.Flags;
  const tz::BOOL chosen = ::ChooseColorA(&native);
  if (chosen) cc.rgbResult = native.rgbResult;
  return chosen;
}

tz::BOOL Win32Dialogs::ChooseFontA(tz::platform::CHOOSEFONT& cf) {
  static_assert(sizeof(tz::platform::LOGFONT) == sizeof(LOGFONTA), "the same 60-byte record");
  CHOOSEFONTA native{};
  native.lStructSize = sizeof native;
  native.hwndOwner = Native(cf.hwndOwner);
  native.lpLogFont = reinterpret_cast<LOGFONTA*>(cf.lpLogFont);
  native.iPointSize = cf.iPointSize;
  native.Flags = cf.Flags;
  native.rgbColors = cf.rgbColors;
  native.nSizeMin = cf.nSizeMin;
  native.nSizeMax = cf.nSizeMax;
  const tz::BOOL chosen = ::ChooseFontA(&native);
  cf.rgbColors = native.rgbColors;
  cf.iPointSize = native.iPointSize;
  return chosen;
}

tz::platform::PIDLIST Win32Dialogs::SHBrowseForFolder(tz::platform::BROWSEINFO& bi) {
  std::vector<char> display(std::max<std::size_t>(bi.pszDisplayName.size(), MAX_PATH) + 1, '\0');
  BROWSEINFOA native{};
  native.hwndOwner = Native(bi.hwndOwner);
  native.pidlRoot = reinterpret_cast<PCIDLIST_ABSOLUTE>(bi.pidlRoot);
  native.pszDisplayName = display.data();
  native.lpszTitle = bi.lpszTitle.c_str();
  native.ulFlags = bi.ulFlags;
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderA(&native);
  bi.pszDisplayName.assign(display.data(), bi.pszDisplayName.size());
  return reinterpret_cast<tz::platform::PIDLIST>(chosen);
}

tz::BOOL Win32Dialogs::SHGetPathFromIDList(tz::platform::PIDLIST pidl, std::string& path) {
  char buffer[MAX_PATH] = {};
  const tz::BOOL found = ::SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(pidl), buffer);
  const std::size_t size = path.size();
  path.assign(buffer, MAX_PATH);
  path.resize(std::max(size, std::size_t{MAX_PATH}), '\0');
  return found;
}

void Win32Dialogs::CoTaskMemFree(tz::platform::PIDLIST pidl) {
  ::CoTaskMemFree(reinterpret_cast<void*>(pidl));
}

int Win32Dialogs::GetDeviceCaps(tz::HDC hdc, int index) {
  // The forms runtime's device context of a form stands for that form's window.
  HWND window = Native(static_cast<tz::HWND>(hdc));
  HDC dc = GetDC(window);
  const int value = ::GetDeviceCaps(dc, index);
  ReleaseDC(window, dc);
  return value;
}

tz::HGLOBAL Win32Dialogs::GlobalAlloc(tz::UINT flags, std::size_t bytes) {
  return reinterpret_cast<tz::HGLOBAL>(::GlobalAlloc(flags, bytes));
}

void* Win32Dialogs::GlobalLock(tz::HGLOBAL memory) {
  return ::GlobalLock(reinterpret_cast<HGLOBAL>(memory));
}

tz::BOOL Win32Dialogs::GlobalUnlock(tz::HGLOBAL memory) {
  return ::GlobalUnlock(reinterpret_cast<HGLOBAL>(memory));
}

tz::HGLOBAL Win32Dialogs::GlobalFree(tz::HGLOBAL memory) {
  return reinterpret_cast<tz::HGLOBAL>(::GlobalFree(reinterpret_cast<HGLOBAL>(memory)));
}

}  // namespace win32
