#include "platform/win32/win32_windows.h"

#include "platform/win32/system/wide.h"
#include "platform/win32/win32_forms.h"

namespace tz::win32 {

tz::BOOL Win32Windows::ReleaseCapture() {
  // The leading :: reaches the system function; without it the method would call itself.
  return ::ReleaseCapture();
}

namespace {

// Whether the primary (left, unless swapped) mouse button is down now.
bool PrimaryButtonDown() {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

}  // namespace

tz::LRESULT Win32Windows::SendMessageA(tz::HWND hwnd, tz::UINT msg, tz::WPARAM wparam,
                                       tz::LPARAM lparam) {
  // A move by the caption starts only while the button is still down: after a quick click the
  // press is handled when the button is already up, and the system's move loop, which waits
  // for a release, would go on following the pointer.
  if (msg == WM_NCLBUTTONDOWN && wparam == HTCAPTION && !PrimaryButtonDown()) return 0;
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

// The window keeps its place on the screen. The system keeps its coordinates, which are the
// new parent's client coordinates once it has one (the desktop window's, at the virtual
// screen's corner, when it is pinned to it): they are mapped through the screen.
tz::HWND Win32Windows::SetParent(tz::HWND child, tz::HWND new_parent) {
  HWND window = Native(child);
  RECT placed{};
  const bool known = GetWindowRect(window, &placed) != FALSE;
  HWND previous = ::SetParent(window, Native(new_parent));
  if (previous == nullptr || !known) return Handle(previous);
  POINT corner{placed.left, placed.top};
  if (new_parent != 0) ScreenToClient(Native(new_parent), &corner);
  ::SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Drawn anew in its new parent, which does not repaint what it now holds.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return Handle(previous);
}

tz::BOOL Win32Windows::SetWindowPos(tz::HWND hwnd, tz::HWND insert_after, int x, int y, int cx,
                                    int cy, tz::UINT flags) {
  // insert_after may be HWND_TOPMOST (-1) or HWND_NOTOPMOST (-2) instead of a window. The result
  // is kept so that the caller still gets it after the model update below.
  const tz::BOOL placed = ::SetWindowPos(Native(hwnd), Native(insert_after), x, y, cx, cy, flags);
  // The window is visible now: the form's model follows.
  if (Win32FormPeer* peer = Win32Forms::PeerOf(Native(hwnd)); peer && (flags & SWP_SHOWWINDOW)) {
    peer->Model().SetVisible(true);
  }
  return placed;
}

}  // namespace tz::win32
