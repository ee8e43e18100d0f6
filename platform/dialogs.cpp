/*
 * Forwards the common-dialog, device and global-memory calls to the connected backend's Dialogs
 * object, so callers use plain functions and never name a backend. Each wrapper pairs its call
 * with a fallback result that the caller already reads as failure or as nothing to report.
 * FaceNameBytes and RtlMoveMemory do their work here and need no backend.
 */
#include "platform/dialogs.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/text.h"

namespace tz::platform {

namespace {

template <class Result, class Call>
Result Dispatch(Result unsupported, Call call) {
  return platform::Dispatch(Backend().dialogs, "common dialogs", unsupported, call);
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAME& ofn) {
  return Dispatch(FALSE, [&](Dialogs& d) { return d.GetOpenFileNameA(ofn); });
}
BOOL GetSaveFileNameA(OPENFILENAME& ofn) {
  return Dispatch(FALSE, [&](Dialogs& d) { return d.GetSaveFileNameA(ofn); });
}
DWORD CommDlgExtendedError() {
  return Dispatch(DWORD{0}, [](Dialogs& d) { return d.CommDlgExtendedError(); });
}
BOOL ChooseColorA(CHOOSECOLOR& cc) {
  return Dispatch(FALSE, [&](Dialogs& d) { return d.ChooseColorA(cc); });
}
BOOL ChooseFontA(CHOOSEFONT& cf) {
  return Dispatch(FALSE, [&](Dialogs& d) { return d.ChooseFontA(cf); });
}
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO& bi) {
  return Dispatch(LPITEMIDLIST{nullptr}, [&](Dialogs& d) { return d.SHBrowseForFolder(bi); });
}
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, std::string& path) {
  return Dispatch(FALSE, [&](Dialogs& d) { return d.SHGetPathFromIDList(pidl, path); });
}
void ILFree(LPITEMIDLIST pidl) {
  // The shared helper returns a value, so this void call supplies a dummy 0 on both paths.
  Dispatch(0, [&](Dialogs& d) {
    d.ILFree(pidl);
    return 0;
  });
}
int GetDeviceCaps(HDC hdc, int index) {
  return Dispatch(0, [&](Dialogs& d) { return d.GetDeviceCaps(hdc, index); });
}
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  return Dispatch(HGLOBAL{0}, [&](Dialogs& d) { return d.GlobalAlloc(flags, bytes); });
}
void* GlobalLock(HGLOBAL memory) {
  return Dispatch(static_cast<void*>(nullptr), [&](Dialogs& d) { return d.GlobalLock(memory); });
}
BOOL GlobalUnlock(HGLOBAL memory) {
  return Dispatch(FALSE, [&](Dialogs& d) { return d.GlobalUnlock(memory); });
}
HGLOBAL GlobalFree(HGLOBAL memory) {
  // The fallback is the handle itself, because 0 would tell the caller that the block was freed.
  return Dispatch(memory, [&](Dialogs& d) { return d.GlobalFree(memory); });
}
std::string FaceNameBytes(std::u16string_view name) {
  const std::size_t limit = std::tuple_size_v<decltype(LOGFONT::lfFaceName)> - 1;
  std::string bytes;
  // Grows the prefix one character at a time and converts it whole, so the limit is checked in
  // code-page bytes, not UTF-16 units. With one byte per letter, a 40-letter name stops at 31
  // bytes, leaving one for the NUL.
  for (std::size_t end = 0; end < name.size();) {
    std::size_t next = end + 1;
    // A high surrogate takes the following unit along, so the cut cannot split a pair.
    if (next < name.size() && name[end] >= 0xD800 && name[end] <= 0xDBFF) ++next;
    std::string longer = text::ToAnsi(name.substr(0, next));
    if (longer.size() > limit) break;
    bytes = std::move(longer);
    end = next;
  }
  return bytes;
}

void RtlMoveMemory(void* destination, const void* source, std::size_t bytes) {
  std::memmove(destination, source, bytes);
}

}  // namespace tz::platform
