#pragma once

#include "platform/shell.h"

namespace tz::win32 {

// The special folders and the shell link object of the system, behind the boundary's own
// interfaces. The header stays free of the Windows headers so that the fake backend can use it.
class Win32Shell : public tz::platform::Shell {
 public:
  tz::HRESULT SHGetSpecialFolderLocation(tz::HWND owner, int csidl,
                                         tz::platform::LPITEMIDLIST* pidl) override;
  tz::BOOL SHGetPathFromIDListA(tz::platform::LPCITEMIDLIST pidl, char* path) override;
  void CoTaskMemFree(void* memory) override;
  tz::HRESULT CoCreateInstance(const tz::platform::CLSID& clsid, tz::platform::IUnknown* outer,
                               tz::DWORD context, const tz::platform::IID& iid,
                               void** object) override;
};

}  // namespace tz::win32
