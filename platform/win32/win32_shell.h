#pragma once

#include "platform/win32/win32_sdk.h"

namespace win32 {

// The special folders and the shell link object of the system, behind the boundary's own
// interfaces.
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

}  // namespace win32
