// The Qt dialogs' shared helpers, the folder chooser, the device capabilities and global memory.
#include "platform/qt/qt_dialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstring>

#include "platform/dialog_answers.h"
#include "platform/posix/posix_shell.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/x11.h"

namespace tz::qt {

namespace dialogs {

// Null is a valid answer: the dialog then opens without a parent, and PixelsPerInchY turns to the
// primary screen.
QWidget* OwnerWidget(HWND hwnd) {
  QtFormPeer* peer = hwnd != 0 ? QtForms::PeerOf(hwnd) : nullptr;
  return peer != nullptr ? peer->Window() : nullptr;
}

// Without a NUL, std::find returns the end and the whole field counts, so nothing is read past
// `size`. The bytes "abc", NUL, "xy" give a length of 3.
QString FromAnsiField(const char* bytes, std::size_t size) {
  const std::size_t length = std::find(bytes, bytes + size, '\0') - bytes;
  return ToQString(text::FromAnsi(std::string_view(bytes, length)));
}

QString FromAnsiField(const std::string& bytes) {
  return FromAnsiField(bytes.data(), bytes.size());
}

std::string ToAnsiField(const QString& text) {
  return text::ToAnsi(FromQString(text));
}

// Cut at the NUL like FromAnsiField, but decoded as a file name; using the code page here could
// yield a name that the disk does not hold.
QString FromNameField(const char* bytes, std::size_t size) {
  const std::size_t length = std::find(bytes, bytes + size, '\0') - bytes;
  return ToQString(text::FromFileName(std::string_view(bytes, length)));
}

QString FromNameField(const std::string& bytes) {
  return FromNameField(bytes.data(), bytes.size());
}

std::string ToNameField(const QString& name) {
  return text::ToFileName(FromQString(name));
}

// The answer is kept in `accepted` while the completion lists are hidden and the requests flushed,
// so both happen after a cancel too.
bool RunFileDialog(QFileDialog& dialog) {
  const bool accepted = dialog.exec() == QDialog::Accepted;
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) completer->popup()->hide();
  }
  // The caller's work (a picture's load) comes before the event loop would send the requests.
  x11::Flush();
  return accepted;
}

// Falls back from the widget's screen to the primary one, then to 96 when there is no screen at
// all. Fractions are rounded: 95.6 gives 96.
int PixelsPerInchY(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace dialogs

// The browser has no desktop namespace above the file system: it starts in the home folder and
// lists folders only, so every choice has a file-system path. Its item ID lists are the shell's
// (platform/posix/posix_shell.h), which hold that path.
platform::LPITEMIDLIST QtDialogs::SHBrowseForFolder(platform::BROWSEINFO& bi) {
  QFileDialog dialog(dialogs::OwnerWidget(bi.hwndOwner));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(QDir::homePath());
  dialog.setWindowTitle(dialogs::FromAnsiField(bi.lpszTitle));
  // A cancel returns before anything is written, so the caller's pszDisplayName keeps its content.
  if (!dialogs::RunFileDialog(dialog) || dialog.selectedFiles().isEmpty()) return nullptr;
  // cleanPath drops a trailing slash, without which fileName() would be empty: "/srv/pictures/"
  // becomes "/srv/pictures", shown as "pictures". The root "/" has no name even so, and its whole
  // path is written instead.
  const QString folder = QDir::cleanPath(dialog.selectedFiles().first());
  if (!QFileInfo(folder).isDir()) return nullptr;
  const QString name = QFileInfo(folder).fileName();
  platform::WriteBuffer(bi.pszDisplayName, bi.pszDisplayName.size(),
                        dialogs::ToNameField(name.isEmpty() ? folder : name));
  // The caller owns the list and gives it back through ILFree.
  return platform::NewItemIdList(dialogs::ToNameField(folder));
}

// The size of `path` on entry is the room for the answer, so the caller sizes the string
// beforehand. On failure a NUL in the first byte makes it read as empty, unless it has no bytes at
// all.
BOOL QtDialogs::SHGetPathFromIDList(platform::LPCITEMIDLIST pidl, std::string& path) {
  const bool written = pidl != nullptr && platform::WriteBuffer(path, path.size(), pidl->path);
  if (!written && !path.empty()) path[0] = '\0';
  return written ? TRUE : FALSE;
}

// Null is allowed, as delete ignores it; the list's path must not be read afterwards.
void QtDialogs::ILFree(platform::LPITEMIDLIST pidl) {
  delete pidl;
}

// The device context is taken as a form's handle, so the answer follows the screen which that form
// is on. Indexes other than LOGPIXELSY give 0.
int QtDialogs::GetDeviceCaps(HDC hdc, int index) {
  if (index != platform::LOGPIXELSY) return 0;
  return dialogs::PixelsPerInchY(dialogs::OwnerWidget(static_cast<HWND>(hdc)));
}

// The flags are ignored. The handle belongs to this object's heap_, so locking, unlocking and
// freeing must go through the same QtDialogs.
HGLOBAL QtDialogs::GlobalAlloc(UINT, std::size_t bytes) {
  return heap_.Alloc(bytes);
}
void* QtDialogs::GlobalLock(HGLOBAL memory) {
  return heap_.Lock(memory);
}
BOOL QtDialogs::GlobalUnlock(HGLOBAL memory) {
  return heap_.Unlock(memory);
}
HGLOBAL QtDialogs::GlobalFree(HGLOBAL memory) {
  return heap_.Free(memory);
}

}  // namespace tz::qt
