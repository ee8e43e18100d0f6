#pragma once

#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

// The common dialogs, the folder browser and the memory and device calls passed to the system.
// The records' structure sizes are those of this build's own records.
class Win32Dialogs : public tz::platform::Dialogs {
 public:
  tz::BOOL GetOpenFileNameA(tz::platform::OPENFILENAME& ofn) override;
  tz::BOOL GetSaveFileNameA(tz::platform::OPENFILENAME& ofn) override;
  tz::DWORD CommDlgExtendedError() override;
  tz::BOOL ChooseColorA(tz::platform::CHOOSECOLOR& cc) override;
  tz::BOOL ChooseFontA(tz::platform::CHOOSEFONT& cf) override;
  tz::platform::LPITEMIDLIST SHBrowseForFolder(tz::platform::BROWSEINFO& bi) override;
  tz::BOOL SHGetPathFromIDList(tz::platform::LPCITEMIDLIST pidl, std::string& path) override;
  void ILFree(tz::platform::LPITEMIDLIST pidl) override;
  int GetDeviceCaps(tz::HDC hdc, int index) override;
  tz::HGLOBAL GlobalAlloc(tz::UINT flags, std::size_t bytes) override;
  void* GlobalLock(tz::HGLOBAL memory) override;
  tz::BOOL GlobalUnlock(tz::HGLOBAL memory) override;
  tz::HGLOBAL GlobalFree(tz::HGLOBAL memory) override;
};

}  // namespace tz::win32
