/*
 * Shows the system's file, colour, font and folder dialogs for callers that hold byte texts. Each
 * dialog call builds the system's wide record on the stack, with local strings and buffers that
 * outlive the call, and then copies the answer back into the caller's record. Offsets the system
 * counts in wide characters are recounted in UTF-8 bytes. The device and global memory calls at
 * the end pass through with their handles cast.
 */
#include "platform/win32/win32_dialogs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/system/wide.h"

namespace tz::win32 {

namespace {

using tz::platform::OPENFILENAME;

// A buffer field's text before its first NUL.
std::string_view BufferText(const std::string& buffer) {
  // Without a NUL, find gives npos and the whole buffer is taken.
  return std::string_view(buffer).substr(0, buffer.find('\0'));
}

// A wide buffer of `chars` characters (and a NUL) that starts with `text`.
std::vector<wchar_t> WideBuffer(std::string_view text, std::size_t chars) {
  const std::wstring wide = WideOf(text);
  // Sized by the longer of the two, so a text beyond `chars` is still copied whole; the zero fill
  // supplies the NUL.
  std::vector<wchar_t> buffer(std::max(chars, wide.size()) + 1, L'\0');
  std::copy(wide.begin(), wide.end(), buffer.begin());
  return buffer;
}

// Writes the wide answer into a buffer field as the boundary holds it: its text and a NUL at
// the start, the rest kept.
void TakeBuffer(std::string& field, const wchar_t* answer) {
  const std::string bytes = BytesOf(UpToNul(answer));
  // The field grows when needed but never shrinks. In a field of 10 bytes the answer "ab" takes
  // bytes 0 and 1, the NUL byte 2, and bytes 3 to 9 stay.
  if (field.size() < bytes.size() + 1) field.resize(bytes.size() + 1, '\0');
  field.replace(0, bytes.size(), bytes);
  field[bytes.size()] = '\0';
}

// A byte offset into `path` (UTF-8) of the wide answer's character offset.
tz::platform::WORD ByteOffset(const wchar_t* answer, std::size_t chars) {
  if (chars == 0) return 0;
  // Converts the part before the offset and counts its bytes. In a path of a drive, a folder named
  // with one two-byte letter and a file, such as C:\é\a.txt, the file name starts at character 5
  // but at byte 6.
  return static_cast<tz::platform::WORD>(BytesOf(std::wstring_view(answer, chars)).size());
}

// Runs an open or save dialog on the system's wide record and copies the buffers back. Its
// buffers hold nMaxFile characters, as the system counts them.
template <class Dialog>
tz::BOOL RunFileDialog(OPENFILENAME& ofn, Dialog dialog) {
  // The system's record only points at these buffers and strings, so they must stay alive and
  // unmoved until the answers are copied out.
  std::vector<wchar_t> file = WideBuffer(BufferText(ofn.lpstrFile), ofn.nMaxFile);
  std::vector<wchar_t> title = WideBuffer(BufferText(ofn.lpstrFileTitle), ofn.nMaxFileTitle);
  const std::wstring filter = WideOf(ofn.lpstrFilter);
  const std::wstring initial_dir = WideOf(ofn.lpstrInitialDir);
  const std::wstring dialog_title = WideOf(ofn.lpstrTitle);
  const std::wstring def_ext = ofn.lpstrDefExt ? WideOf(*ofn.lpstrDefExt) : std::wstring();
  OPENFILENAMEW native{};
  native.lStructSize = sizeof native;
  native.hwndOwner = Native(ofn.hwndOwner);
  native.hInstance = reinterpret_cast<HINSTANCE>(ofn.hInstance);
  native.lpstrFilter = filter.c_str();
  native.nFilterIndex = ofn.nFilterIndex;
  native.lpstrFile = file.data();
  native.nMaxFile = ofn.nMaxFile;
  // A caller that wants no title gives a size of 0, and the system then gets a null pointer
  // instead of a buffer.
  native.lpstrFileTitle = ofn.nMaxFileTitle > 0 ? title.data() : nullptr;
  native.nMaxFileTitle = ofn.nMaxFileTitle;
  native.lpstrInitialDir = initial_dir.c_str();
  native.lpstrTitle = dialog_title.c_str();
  native.Flags = ofn.Flags;
  // Null has to stay null: an empty extension is a different request from none at all.
  native.lpstrDefExt = ofn.lpstrDefExt ? def_ext.c_str() : nullptr;
  const tz::BOOL chosen = dialog(&native);
  // When the dialog is cancelled or fails, the caller's record stays exactly as it was.
  if (!chosen) return chosen;
  TakeBuffer(ofn.lpstrFile, file.data());
  if (ofn.nMaxFileTitle > 0) TakeBuffer(ofn.lpstrFileTitle, title.data());
  // Both offsets are measured on the wide answer, so they are converted from `file` and not from
  // the byte field.
  ofn.nFileOffset = ByteOffset(file.data(), native.nFileOffset);
  ofn.nFileExtension = ByteOffset(file.data(), native.nFileExtension);
  return chosen;
}

}  // namespace

tz::BOOL Win32Dialogs::GetOpenFileNameA(OPENFILENAME& ofn) {
  return RunFileDialog(ofn, [](OPENFILENAMEW* native) { return ::GetOpenFileNameW(native); });
}

tz::BOOL Win32Dialogs::GetSaveFileNameA(OPENFILENAME& ofn) {
  return RunFileDialog(ofn, [](OPENFILENAMEW* native) { return ::GetSaveFileNameW(native); });
}

tz::DWORD Win32Dialogs::CommDlgExtendedError() {
  return ::CommDlgExtendedError();
}

tz::BOOL Win32Dialogs::ChooseColorA(tz::platform::CHOOSECOLOR& cc) {
  CHOOSECOLORW native{};
  native.lStructSize = sizeof native;
  native.hwndOwner = Native(cc.hwndOwner);
  native.rgbResult = cc.rgbResult;
  // The caller's array itself is lent to the dialog, which reads and writes the custom colours
  // there; the system expects 16 of them.
  native.lpCustColors = reinterpret_cast<COLORREF*>(cc.lpCustColors);
  native.Flags = cc.Flags;
  const tz::BOOL chosen = ::ChooseColorW(&native);
  if (chosen) cc.rgbResult = native.rgbResult;
  return chosen;
}

namespace {

// The boundary's font record as the wide one and back; the face name is converted, the rest
// copied field by field.
LOGFONTW WideLogFont(const tz::platform::LOGFONT& font) {
  LOGFONTW wide{};
  wide.lfHeight = font.lfHeight;
  wide.lfWidth = font.lfWidth;
  wide.lfEscapement = font.lfEscapement;
  wide.lfOrientation = font.lfOrientation;
  wide.lfWeight = font.lfWeight;
  wide.lfItalic = font.lfItalic;
  wide.lfUnderline = font.lfUnderline;
  wide.lfStrikeOut = font.lfStrikeOut;
  wide.lfCharSet = font.lfCharSet;
  wide.lfOutPrecision = font.lfOutPrecision;
  wide.lfClipPrecision = font.lfClipPrecision;
  wide.lfQuality = font.lfQuality;
  wide.lfPitchAndFamily = font.lfPitchAndFamily;
  // A name that fills the whole array may have no NUL, so the search stops at the array's size.
  const std::string_view face(font.lfFaceName.data(),
                              strnlen(font.lfFaceName.data(), font.lfFaceName.size()));
  // LF_FACESIZE is 32, so at most 31 characters are copied and the last one stays the NUL from the
  // zeroed record.
  const std::wstring name = WideOf(face).substr(0, LF_FACESIZE - 1);
  std::copy(name.begin(), name.end(), wide.lfFaceName);
  return wide;
}

void TakeLogFont(const LOGFONTW& wide, tz::platform::LOGFONT& font) {
  font.lfHeight = wide.lfHeight;
  font.lfWidth = wide.lfWidth;
  font.lfEscapement = wide.lfEscapement;
  font.lfOrientation = wide.lfOrientation;
  font.lfWeight = wide.lfWeight;
  font.lfItalic = wide.lfItalic;
  font.lfUnderline = wide.lfUnderline;
  font.lfStrikeOut = wide.lfStrikeOut;
  font.lfCharSet = wide.lfCharSet;
  font.lfOutPrecision = wide.lfOutPrecision;
  font.lfClipPrecision = wide.lfClipPrecision;
  font.lfQuality = wide.lfQuality;
  font.lfPitchAndFamily = wide.lfPitchAndFamily;
  const std::string face = tz::platform::FaceNameBytes(FromWide(UpToNul(wide.lfFaceName)));
  // Cleared first, so that a shorter name leaves no tail of the longer one before it.
  font.lfFaceName.fill('\0');
  std::copy(face.begin(), face.end(), font.lfFaceName.begin());
}

}  // namespace

tz::BOOL Win32Dialogs::ChooseFontA(tz::platform::CHOOSEFONT& cf) {
  LOGFONTW font = WideLogFont(*cf.lpLogFont);
  CHOOSEFONTW native{};
  native.lStructSize = sizeof native;
  native.hwndOwner = Native(cf.hwndOwner);
  // The dialog edits this local copy; the caller's font changes only when the choice is confirmed.
  // `lpLogFont` must not be null, as it is read before the dialog opens.
  native.lpLogFont = &font;
  native.iPointSize = cf.iPointSize;
  native.Flags = cf.Flags;
  native.rgbColors = cf.rgbColors;
  native.nSizeMin = cf.nSizeMin;
  native.nSizeMax = cf.nSizeMax;
  const tz::BOOL chosen = ::ChooseFontW(&native);
  if (chosen) TakeLogFont(font, *cf.lpLogFont);
  // Colour and size are copied back even after a cancel; they began as the caller's values, so
  // they differ only if the dialog changed them.
  cf.rgbColors = native.rgbColors;
  cf.iPointSize = native.iPointSize;
  return chosen;
}

tz::platform::LPITEMIDLIST Win32Dialogs::SHBrowseForFolder(tz::platform::BROWSEINFO& bi) {
  // The system is told no size for this buffer and expects room for MAX_PATH characters.
  std::vector<wchar_t> display(MAX_PATH + 1, L'\0');
  const std::wstring title = WideOf(bi.lpszTitle);
  BROWSEINFOW native{};
  native.hwndOwner = Native(bi.hwndOwner);
  native.pidlRoot = reinterpret_cast<PCIDLIST_ABSOLUTE>(bi.pidlRoot);
  native.pszDisplayName = display.data();
  native.lpszTitle = title.c_str();
  native.ulFlags = bi.ulFlags;
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&native);
  if (chosen) TakeBuffer(bi.pszDisplayName, display.data());
  // Null after a cancel. Otherwise the list belongs to the caller, who frees it with ILFree.
  return reinterpret_cast<tz::platform::LPITEMIDLIST>(chosen);
}

// The path as the boundary holds file names, in a buffer of at least MAX_PATH bytes; false
// when it does not fit there with its NUL.
tz::BOOL Win32Dialogs::SHGetPathFromIDList(tz::platform::LPCITEMIDLIST pidl, std::string& path) {
  wchar_t buffer[MAX_PATH] = {};
  const bool found =
      ::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(pidl), buffer) != FALSE;
  const std::string bytes = BytesOf(UpToNul(buffer));
  // Done before the checks, so that even an empty string has a first byte to clear on failure. A
  // longer buffer keeps its size.
  path.resize(std::max(path.size(), std::size_t{MAX_PATH}), '\0');
  if (!found || bytes.size() >= MAX_PATH) {
    path[0] = '\0';
    return FALSE;
  }
  TakeBuffer(path, buffer);
  return TRUE;
}

void Win32Dialogs::ILFree(tz::platform::LPITEMIDLIST pidl) {
  ::ILFree(reinterpret_cast<PIDLIST_RELATIVE>(pidl));
}

int Win32Dialogs::GetDeviceCaps(tz::HDC hdc, int index) {
  // The forms runtime's device context of a form stands for that form's window.
  HWND window = Native(static_cast<tz::HWND>(hdc));
  // The context is borrowed only for this one query and must be released for the same window; a
  // null window gives the screen's.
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
  // The system also returns zero when the last lock is gone, so zero alone does not mean failure.
  return ::GlobalUnlock(reinterpret_cast<HGLOBAL>(memory));
}

tz::HGLOBAL Win32Dialogs::GlobalFree(tz::HGLOBAL memory) {
  // Null means the memory was freed; on failure the handle comes back and is still the caller's.
  return reinterpret_cast<tz::HGLOBAL>(::GlobalFree(reinterpret_cast<HGLOBAL>(memory)));
}

}  // namespace tz::win32
