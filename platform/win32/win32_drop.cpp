/*
 * Switches file drops on for a window, passes a drop on a child up to its form, and reads the
 * paths out of a drop; each drop handle ends up freed or handed on.
 */
#include "platform/win32/win32_drop.h"

#include <string>

#include "platform/win32/system/wide.h"

namespace tz::win32 {

void AcceptDroppedFiles(HWND window, const tz::forms::Form& form) {
  DragAcceptFiles(window, form.FilesDropped ? TRUE : FALSE);
}

void PassDropToForm(HWND control, HDROP drop) {
  HWND form = control;
  for (HWND parent = GetParent(form);
       parent != nullptr && (GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
       parent = GetParent(parent)) {
    form = parent;
  }
  // No ancestor takes drops, so the handle is freed here.
  if (form == control) {
    DragFinish(drop);
    return;
  }
  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

std::vector<tz::Text> TakeDroppedFiles(HDROP drop) {
  std::vector<tz::Text> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length without its NUL; long paths included.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    if (path.empty()) continue;
    // The size counts the NUL, which falls on the string's own terminator.
    const UINT copied = DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    path.resize(copied);
    if (!path.empty()) paths.push_back(FromWide(path));
  }
  DragFinish(drop);
  return paths;
}

}  // namespace tz::win32
