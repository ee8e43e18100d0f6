// The common dialogs (open, save, colour, font, folder) and the memory and device calls they
// need, named and valued as the system calls they stand for. A text field holds one of two
// encodings, said at each field: code-page text (text::ToAnsi, what the dialog shows) or
// file-name bytes (text::ToFileName, what the file system is handed). A buffer field is a string
// whose size is the buffer's: the dialog writes its result at the start, ends it with a NUL and
// leaves the rest as it was.
//
// How each backend gives a call its effect (Win32 makes the system's call of the same name, the
// wide one where there is one, with the byte texts turned to UTF-16 and back; the fake answers
// from its script and records every record):
//
// | the logic calls          | Qt (qt_dialogs*.cpp)                          | fake               |
// | ------------------------ | --------------------------------------------- | ------------------ |
// | GetOpenFileNameA,        | Qt's own file dialog: the filter pairs as its | the next scripted  |
// |   GetSaveFileNameA       | name filters, OFN_FILEMUSTEXIST an existing   | path, written by   |
// |                          | file, OFN_PATHMUSTEXIST a folder test on OK;  | AnswerFileDialog;  |
// |                          | the answer written by AnswerFileDialog        | none: a cancel     |
// | CommDlgExtendedError     | FNERR_BUFFERTOOSMALL after an answer that did | the same           |
// |                          | not fit, else 0                               |                    |
// | ChooseColorA             | Qt's colour dialog on rgbResult (CC_RGBINIT), | the next colour,   |
// |                          | the record's 16 custom colours                | also custom 0      |
// | ChooseFontA              | Qt's font dialog, a colour button beside it   | the next LOGFONT   |
// |                          | with CF_EFFECTS; every font, whatever         | and colour         |
// |                          | CF_SCREENFONTS and CF_PRINTERFONTS say        |                    |
// | SHBrowseForFolder        | Qt's folder dialog from the home folder; the  | the next folder,   |
// |                          | shell's item ID list holding the folder's     | under a number of  |
// |                          | path                                          | its own            |
// | SHGetPathFromIDList,     | that path; the list deleted                   | that folder; the   |
// |   ILFree                 |                                               | number dropped     |
// | GetDeviceCaps LOGPIXELSY | the owner's screen's logical dots per inch    | the script's       |
// | GlobalAlloc, GlobalLock, | a GlobalHeap of the backend's own             | a GlobalHeap; the  |
// |   GlobalUnlock,          | (platform/global_memory.h)                    | script can make    |
// |   GlobalFree             |                                               | Alloc and Lock     |
// |                          |                                               | fail               |
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shell.h"
#include "platform/types.h"

namespace tz::platform {

using WORD = std::uint16_t;
using BYTE = std::uint8_t;

// OPENFILENAME.Flags
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
// CommDlgExtendedError: the chosen path or name did not fit into its buffer.
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// CHOOSECOLOR.Flags
constexpr DWORD CC_RGBINIT = 0x00000001;

// CHOOSEFONT.Flags
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

// BROWSEINFO.ulFlags
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;

// GlobalAlloc flags; GetDeviceCaps indexes.
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr int LOGPIXELSY = 90;

// lStructSize of each record: its size as the 32-bit system lays it out.
constexpr DWORD kOpenFileNameSize = 76;
constexpr DWORD kChooseColorSize = 36;
constexpr DWORD kChooseFontSize = 60;

struct OPENFILENAME {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HINSTANCE hInstance = 0;
  // Code-page text: description, NUL, pattern, NUL, ... ending with two NULs.
  std::string lpstrFilter;
  // Code-page text, a buffer for the filter the user types; the program gives none.
  std::optional<std::string> lpstrCustomFilter;
  DWORD nMaxCustFilter = 0;
  // 1-based number of the filter pair selected at the start.
  DWORD nFilterIndex = 0;
  // File-name bytes, a buffer: the proposed file on the way in, the chosen full path on the way
  // out.
  std::string lpstrFile;
  DWORD nMaxFile = 0;
  // File-name bytes, a buffer: the chosen file's name without its folder.
  std::string lpstrFileTitle;
  DWORD nMaxFileTitle = 0;
  // File-name bytes.
  std::string lpstrInitialDir;
  // Code-page text: the dialog's title.
  std::string lpstrTitle;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  // Code-page text appended, after a dot, to a name typed without an extension; none appends
  // nothing.
  std::optional<std::string> lpstrDefExt;
  LPARAM lCustData = 0;
  const void* lpfnHook = nullptr;
  // Code-page text: a dialog template's resource name; the program gives none.
  const char* lpTemplateName = nullptr;
};

struct CHOOSECOLOR {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HWND hInstance = 0;
  COLORREF rgbResult = 0;
  // The 16 custom colours, read and written by the dialog.
  COLORREF* lpCustColors = nullptr;
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  const void* lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
};

// The 60-byte ANSI font record; the face name is NUL-terminated within its 32 bytes.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  // Code-page text.
  std::array<char, 32> lfFaceName{};
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT is the 60-byte record the font dialog reads");

struct CHOOSEFONT {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HDC hDC = 0;
  // Read at the start with CF_INITTOLOGFONTSTRUCT, written with the chosen font.
  LOGFONT* lpLogFont = nullptr;
  int iPointSize = 0;
  DWORD Flags = 0;
  // The text colour, offered with CF_EFFECTS.
  COLORREF rgbColors = 0;
  LPARAM lCustData = 0;
  const void* lpfnHook = nullptr;
  // Code-page texts: a template's resource name, a buffer for the style's name; the program
  // gives neither.
  const char* lpTemplateName = nullptr;
  HINSTANCE hInstance = 0;
  const char* lpszStyle = nullptr;
  WORD nFontType = 0;
  int nSizeMin = 0;
  int nSizeMax = 0;
};

struct BROWSEINFO {
  HWND hwndOwner = 0;
  // The browser's root; none starts at the desktop.
  LPCITEMIDLIST pidlRoot = nullptr;
  // File-name bytes, a buffer: the chosen item's display name.
  std::string pszDisplayName;
  // Code-page text: the words above the folder tree.
  std::string lpszTitle;
  UINT ulFlags = 0;
  const void* lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Non-zero when the user chose a file; zero on cancel and on every failure, among them a
  // path that does not fit into nMaxFile bytes with its NUL.
  virtual BOOL GetOpenFileNameA(OPENFILENAME& ofn) = 0;
  virtual BOOL GetSaveFileNameA(OPENFILENAME& ofn) = 0;
  // Why the last open or save dialog returned zero: 0 for a cancel, else an FNERR_ value.
  virtual DWORD CommDlgExtendedError() = 0;
  // Non-zero when the user pressed OK; rgbResult is then the chosen colour.
  virtual BOOL ChooseColorA(CHOOSECOLOR& cc) = 0;
  // Non-zero when the user pressed OK; *lpLogFont and rgbColors are then the choice.
  virtual BOOL ChooseFontA(CHOOSEFONT& cf) = 0;
  // The chosen folder's item ID list, null on cancel; released with ILFree.
  virtual LPITEMIDLIST SHBrowseForFolder(BROWSEINFO& bi) = 0;
  // Writes the item's file-system path into `path` (a buffer of 260 bytes); false when the
  // item has none or the path does not fit.
  virtual BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, std::string& path) = 0;
  virtual void ILFree(LPITEMIDLIST pidl) = 0;
  // A device context's capability; LOGPIXELSY gives its vertical pixels per inch.
  virtual int GetDeviceCaps(HDC hdc, int index) = 0;
  // A block of global memory; 0 when it cannot be had. GlobalLock gives its address, null on
  // failure; GlobalFree gives 0 on success.
  virtual HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) = 0;
  virtual void* GlobalLock(HGLOBAL memory) = 0;
  virtual BOOL GlobalUnlock(HGLOBAL memory) = 0;
  virtual HGLOBAL GlobalFree(HGLOBAL memory) = 0;
};

// The connected backend's dialogs, named as the program calls them.
BOOL GetOpenFileNameA(OPENFILENAME& ofn);
BOOL GetSaveFileNameA(OPENFILENAME& ofn);
DWORD CommDlgExtendedError();
BOOL ChooseColorA(CHOOSECOLOR& cc);
BOOL ChooseFontA(CHOOSEFONT& cf);
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO& bi);
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, std::string& path);
void ILFree(LPITEMIDLIST pidl);
int GetDeviceCaps(HDC hdc, int index);
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
// `name` in the code page, cut at a character's end so that it fits into LOGFONT's face name
// field with its terminating NUL.
std::string FaceNameBytes(std::u16string_view name);

// Copies `bytes` bytes; the blocks may overlap.
void RtlMoveMemory(void* destination, const void* source, std::size_t bytes);

}  // namespace tz::platform
