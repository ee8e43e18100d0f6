#include "platform/win32/win32_windows.h"

#include "platform/win32/system/wide.h"
#include "platform/win32/win32_forms.h"

namespace win32 {

tz::BOOL Win32Windows::ReleaseCapture() {
  return ::ReleaseCapture();
}

tz::LRESULT Win32Windows::SendMessageA(tz::HWND hwnd, tz::UINT msg, tz::WPARAM wparam,
                                       tz::LPARAM lparam) {
  return ::SendMessageW(Native(hwnd), msg, wparam, lparam);
}

tz::LONG Win32Windows::GetWindowLongA(tz::HWND hwnd, int index) {
  return ::GetWindowLongW(Native(hwnd), index);
}

tz::LONG Win32Windows::SetWindowLongA(tz::HWND hwnd, int index, tz::LONG value) {
  return ::SetWindowLongW(Native(hwnd), index, value);
}

tz::HMENU Win32Windows::GetSystemMenu(tz::HWND hwnd, tz::BOOL revert) {
  return reinterpret_cast<tz::HMENU>(::GetSystemMenu(Native(hwnd), revert));
}

tz::BOOL Win32Windows::RemoveMenu(tz::HMENU menu, tz::UINT item, tz::UINT flags) {
  return ::RemoveMenu(reinterpret_cast<HMENU>(menu), item, flags);
}

tz::HWND Win32Windows::FindWindowA(const char* class_name, const char* window_name) {
  const std::wstring wide_class = WideOf(class_name);
  const std::wstring wide_name = WideOf(window_name);
  return Handle(::FindWindowW(class_name ? wide_class.c_str() : nullptr,
                              window_name ? wide_name.c_str() : nullptr));
}

tz::HWND Win32Windows::SetParent(tz::HWND child, tz::HWND new_parent) {
  return Handle(::SetParent(Native(child), Native(new_parent)));
}

tz::BOOL Win32Windows::SetWindowPos(tz::HWND hwnd, tz::HWND insert_after, int x, int y, int cx,
                                    int cy, tz::UINT flags) {
  const tz::BOOL placed = ::SetWindowPos(Native(hwnd), Native(insert_after), x, y, cx, cy, flags);
  // The window is visible now: the form's model follows.
  if (Win32FormPeer* peer = Win32Forms::PeerOf(Native(hwnd)); peer && (flags & SWP_SHOWWINDOW)) {
    peer->Model().SetVisible(true);
  }
  return placed;
}

}  // namespace win32
