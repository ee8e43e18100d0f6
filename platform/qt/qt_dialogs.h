// The common dialogs on Qt: Qt's own widget dialogs (never the desktop's native ones, so that
// they behave the same everywhere), modal to the owner form, honouring the record fields.
#pragma once

#include <QString>
#include <string>

#include "platform/dialogs.h"
#include "platform/global_memory.h"

class QFileDialog;
class QWidget;

namespace tz::qt {

class QtDialogs : public platform::Dialogs {
 public:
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
  platform::GlobalHeap heap_;
  DWORD last_error_ = 0;
};

namespace dialogs {

// The window of the program's form with that handle; null for none.
QWidget* OwnerWidget(HWND hwnd);
// Code-page bytes up to the first NUL, as text.
QString FromAnsiField(const std::string& bytes);
QString FromAnsiField(const char* bytes, std::size_t size);
// Text in the code page.
std::string ToAnsiField(const QString& text);
// A file name of a record, as the file system holds it (text::ToFileName).
QString FromNameField(const char* bytes, std::size_t size);
QString FromNameField(const std::string& bytes);
std::string ToNameField(const QString& name);
// The vertical pixels per inch of the screen that shows `widget` (the primary one for none).
int PixelsPerInchY(const QWidget* widget);
// Runs a file dialog and says whether it was accepted. The list of completions of a typed name
// is closed with it at once: Return may accept the dialog while the list is open, and the list
// would stay on the screen with the pointer grabbed, through the caller's work, and take the
// next click anywhere.
bool RunFileDialog(QFileDialog& dialog);

}  // namespace dialogs
}  // namespace tz::qt
