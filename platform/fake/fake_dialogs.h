// The fake backend's common dialogs: they answer from the script and record the records.
#pragma once

#include <cstdint>
#include <map>

#include "platform/dialogs.h"
#include "platform/fake/fake_areas.h"

namespace tz::fake {

class FakeDialogs : public FakeArea, public platform::Dialogs {
 public:
  explicit FakeDialogs(FakeBackend& fake) : script_(fake.dialogs) {}
  BOOL GetOpenFileNameA(platform::OPENFILENAME& ofn) override;
  BOOL GetSaveFileNameA(platform::OPENFILENAME& ofn) override;
  DWORD CommDlgExtendedError() override { return last_error_; }
  BOOL ChooseColorA(platform::CHOOSECOLOR& cc) override;
  BOOL ChooseFontA(platform::CHOOSEFONT& cf) override;
  platform::LPITEMIDLIST SHBrowseForFolder(platform::BROWSEINFO& bi) override;
  BOOL SHGetPathFromIDList(platform::LPCITEMIDLIST pidl, std::string& path) override;
  void ILFree(platform::LPITEMIDLIST pidl) override;
  int GetDeviceCaps(HDC hdc, int index) override;
  HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) override;
  void* GlobalLock(HGLOBAL memory) override;
  BOOL GlobalUnlock(HGLOBAL memory) override;
  HGLOBAL GlobalFree(HGLOBAL memory) override;

 private:
  BOOL AnswerFileDialog(platform::OPENFILENAME& ofn);

  FakeDialogScript& script_;
  // The folders handed out, by item ID lists that are numbers only this fake reads.
  std::map<platform::LPCITEMIDLIST, Text> item_lists_;
  std::uintptr_t next_item_list_ = 0x5000;
  DWORD last_error_ = 0;
};

}  // namespace tz::fake
