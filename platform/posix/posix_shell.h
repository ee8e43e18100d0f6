// The shell on Linux desktops: the XDG desktop and autostart folders stand for the special
// folders, and the shell link object writes the .lnk file with our own writer, plus a
// freedesktop launcher NAME.desktop beside it that really starts the target.
#pragma once

#include <string>

#include "platform/shell.h"

namespace tz::platform {

// What an item ID list holds here: the item's native path.
struct ITEMIDLIST {
  std::string path;
};

// A new item ID list for `native_path`, to be released with CoTaskMemFree.
LPITEMIDLIST NewItemIdList(std::string native_path);

class PosixShell : public Shell {
 public:
  // CSIDL_DESKTOP: the XDG desktop folder; CSIDL_STARTUP: the autostart folder, created when it
  // is missing. Any other CSIDL is unknown (E_INVALIDARG).
  HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* pidl) override;
  BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path) override;
  void CoTaskMemFree(void* memory) override;
  // Only CLSID_ShellLink, as IShellLinkA, IPersistFile or IUnknown.
  HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                           void** object) override;
  // NAME.desktop in the autostart folder of a folder of $XDG_CONFIG_DIRS (/etc/xdg when it is
  // unset): the user's launcher of that name would hide the system's.
  ShortcutNameFault CheckShortcutName(const Text& folder, const Text& name) override;
};

}  // namespace tz::platform
