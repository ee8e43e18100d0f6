// The shell: special folders and the shell link object, named and valued as the shell and COM
// calls they stand for. File names go to the link object as the file system holds them
// (text::ToFileName), its description in the system code page; the link file's own name goes to
// its persist interface as UTF-16 text. Every method returns an HRESULT: a
// negative one is a failure, any other value (S_FALSE too) is success.
//
// How each backend gives a call its effect (Win32 makes the call itself; the fake backend uses
// the Linux one, with HOME and XDG_CONFIG_HOME in temporary folders):
//
// | the logic calls                 | Linux (platform/posix/posix_shell.cpp)              |
// | ------------------------------- | --------------------------------------------------- |
// | SHGetSpecialFolderLocation      | CSIDL_DESKTOP: the XDG desktop folder; CSIDL_STARTUP:|
// |                                 | $XDG_CONFIG_HOME/autostart, made when missing       |
// | SHGetPathFromIDListA            | the item ID list's native path                      |
// | CoCreateInstance CLSID_ShellLink| our own .lnk writer and reader, plus NAME.desktop   |
// |   IShellLinkA, IPersistFile     | beside the link, which really starts the target     |
// | CheckShortcutName               | the launcher's file name too long; a name that      |
// |                                 | would hide a system autostart entry                 |
#pragma once

#include <cstdint>

#include "platform/text.h"
#include "platform/types.h"

namespace tz::platform {

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
// HRESULT_FROM_WIN32 of ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND.
constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002);
constexpr HRESULT HRESULT_PATH_NOT_FOUND = static_cast<HRESULT>(0x80070003);

inline bool FAILED(HRESULT result) {
  return result < 0;
}

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  bool operator==(const GUID&) const = default;
};
using CLSID = GUID;
using IID = GUID;

constexpr CLSID CLSID_ShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_STARTUP = 7;
constexpr DWORD SLR_NO_UI = 1;
constexpr DWORD SLR_UPDATE = 4;
constexpr DWORD SLGP_SHORTPATH = 1;
constexpr DWORD SLGP_UNCPRIORITY = 2;
constexpr DWORD STGM_READ = 0;
constexpr DWORD CLSCTX_INPROC_SERVER = 1;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int MAX_PATH = 260;

// An item ID list: names one item of the shell's namespace. Only the backend that made it knows
// what it holds. SHGetSpecialFolderLocation's is released with CoTaskMemFree, the folder
// browser's (platform/dialogs.h) with ILFree.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// What GetPath reports of the target besides its path; the program does not read it.
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes = 0;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  char cFileName[MAX_PATH] = {};
};

class IUnknown {
 public:
  // Another interface of the same object, counted like a new reference; E_NOINTERFACE when the
  // object has none of that kind.
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual UINT AddRef() = 0;
  // Drops one reference; the object goes with its last. Returns the references left.
  virtual UINT Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

// The shell link's fields. File names as the file system holds them and the description in the
// system code page, NUL-terminated; a Get method writes at most `cch` bytes into its buffer, the
// NUL included.
class IShellLinkA : public IUnknown {
 public:
  virtual HRESULT SetPath(const char* file) = 0;
  virtual HRESULT SetWorkingDirectory(const char* dir) = 0;
  virtual HRESULT SetArguments(const char* args) = 0;
  virtual HRESULT SetIconLocation(const char* icon_path, int icon) = 0;
  virtual HRESULT SetDescription(const char* name) = 0;
  virtual HRESULT SetShowCmd(int show_cmd) = 0;
  // Looks for the target; SLR_UPDATE records what it found in the link's fields.
  virtual HRESULT Resolve(HWND hwnd, DWORD flags) = 0;

  virtual HRESULT GetPath(char* file, int cch, WIN32_FIND_DATAA* find_data, DWORD flags) = 0;
  virtual HRESULT GetWorkingDirectory(char* dir, int cch) = 0;
  virtual HRESULT GetArguments(char* args, int cch) = 0;
  virtual HRESULT GetIconLocation(char* icon_path, int cch, int* icon) = 0;
  virtual HRESULT GetShowCmd(int* show_cmd) = 0;

 protected:
  ~IShellLinkA() override = default;
};

// Writes the object to a file and reads it back. `file_name` is UTF-16 text, NUL-terminated.
class IPersistFile : public IUnknown {
 public:
  // Creates the file or replaces an existing one whole; a failure leaves the old file as it was.
  virtual HRESULT Save(const char16_t* file_name, BOOL remember) = 0;
  virtual HRESULT Load(const char16_t* file_name, DWORD mode) = 0;

 protected:
  ~IPersistFile() override = default;
};

// Why a shortcut's name cannot be taken: none; too long for a file that the shortcut writes
// beside its link; or it would take the place of a startup entry that the system keeps for every
// user, and so turn that off (in any folder that the desktop reads for autostart).
enum class ShortcutNameFault { kNone, kTooLong, kSystemStartup };

class Shell {
 public:
  virtual ~Shell() = default;
  // S_OK and an item ID list for the special folder `csidl` of the current user.
  virtual HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* pidl) = 0;
  // Writes the item's file-system path and a NUL into `path` (MAX_PATH bytes): TRUE on success.
  virtual BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path) = 0;
  // Releases memory that the shell handed out (here: item ID lists).
  virtual void CoTaskMemFree(void* memory) = 0;
  // A new object of the class `clsid`, as its interface `iid`.
  virtual HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context,
                                   const IID& iid, void** object) = 0;
  // Whether a shortcut named `name` may go into `folder`, checked before anything is written. A
  // system without such limits takes every name.
  virtual ShortcutNameFault CheckShortcutName(const Text& /*folder*/, const Text& /*name*/) {
    return ShortcutNameFault::kNone;
  }
};

HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* pidl);
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path);
void CoTaskMemFree(void* memory);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** object);
ShortcutNameFault CheckShortcutName(const Text& folder, const Text& name);

}  // namespace tz::platform
