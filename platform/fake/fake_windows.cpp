/*
 * Answers window-system and help calls from the backend's tables. Each call is first recorded as
 * text, even when it then fails, so a test can compare the exact sequence. After that, calls that
 * name a known window change its entry, and showing a form's window or starting its move loop
 * reaches back into the form model.
 */
#include <string>

#include "platform/fake/fake_areas.h"

namespace tz::fake {

namespace {

// A null pointer is written without quotes, which keeps it apart from the text "null".
std::string Quoted(const char* text) {
  return text == nullptr ? std::string("null") : '"' + std::string(text) + '"';
}

// Joins the values in decimal, so the handle 0x100 appears as 256. The braced list rejects
// narrowing conversions, hence the casts at some calls.
std::string Args(std::initializer_list<long long> values) {
  std::string out;
  for (long long value : values) {
    if (!out.empty()) out += ", ";
    out += std::to_string(value);
  }
  return out;
}

}  // namespace

BOOL FakeWindows::ReleaseCapture() {
  fake_.Record("ReleaseCapture()");
  return TRUE;
}

LRESULT FakeWindows::SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  fake_.Record("SendMessageA(" + Args({hwnd, msg, static_cast<long long>(wparam), lparam}) + ")");
  auto it = fake_.windows.find(hwnd);
  // Only a press on the caption of a window that belongs to a form starts the loop. It runs inside
  // this call, so the form has already moved when the sender continues.
  if (msg == platform::WM_NCLBUTTONDOWN && wparam == platform::HTCAPTION &&
      it != fake_.windows.end() && it->second.form != nullptr && fake_.move_loop) {
    fake_.move_loop(*it->second.form);
  }
  return 0;
}

LONG FakeWindows::GetWindowLongA(HWND hwnd, int index) {
  fake_.Record("GetWindowLongA(" + Args({hwnd, index}) + ")");
  // Looking up an unknown handle adds it with style 0.
  return index == platform::GWL_STYLE ? fake_.window_styles[hwnd] : 0;
}

LONG FakeWindows::SetWindowLongA(HWND hwnd, int index, LONG value) {
  fake_.Record("SetWindowLongA(" + Args({hwnd, index, value}) + ")");
  if (index != platform::GWL_STYLE) return 0;
  const LONG previous = fake_.window_styles[hwnd];
  fake_.window_styles[hwnd] = value;
  return previous;
}

HMENU FakeWindows::GetSystemMenu(HWND hwnd, BOOL revert) {
  fake_.Record("GetSystemMenu(" + Args({hwnd, revert}) + ")");
  // Derived from the window, so each has its own menu handle: window 0x100 gets 0x10100.
  return 0x10000 + hwnd;
}

BOOL FakeWindows::RemoveMenu(HMENU menu, UINT item, UINT flags) {
  fake_.Record("RemoveMenu(" + Args({menu, item, flags}) + ")");
  return TRUE;
}

HWND FakeWindows::FindWindowA(const char* class_name, const char* window_name) {
  fake_.Record("FindWindowA(" + Quoted(class_name) + ", " + Quoted(window_name) + ")");
  // A null argument matches any window; otherwise the comparison is exact, including case. The map
  // is ordered by handle, so the lowest, and thus oldest, of several matches wins.
  for (const auto& [hwnd, window] : fake_.windows) {
    if (class_name != nullptr && window.class_name != class_name) continue;
    if (window_name != nullptr && window.title != window_name) continue;
    return hwnd;
  }
  return 0;
}

HWND FakeWindows::SetParent(HWND child, HWND new_parent) {
  fake_.Record("SetParent(" + Args({child, new_parent}) + ")");
  auto it = fake_.windows.find(child);
  // 0 stands both for an unknown window and for one that had no parent.
  if (it == fake_.windows.end()) return 0;
  const HWND previous = it->second.parent;
  it->second.parent = new_parent;
  return previous;
}

BOOL FakeWindows::SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy,
                               UINT flags) {
  fake_.Record("SetWindowPos(" + Args({hwnd, insert_after, x, y, cx, cy, flags}) + ")");
  auto it = fake_.windows.find(hwnd);
  if (it == fake_.windows.end()) return FALSE;
  FakeWindow& window = it->second;
  // Any other insert_after value leaves the band as it is. Position and size are recorded above
  // but not applied.
  if (insert_after == platform::HWND_TOPMOST) window.topmost = true;
  if (insert_after == platform::HWND_NOTOPMOST) window.topmost = false;
  // A window that is already visible keeps its activated flag. Flags of 83 contain 64 (show) and
  // 16 (no activate), so a hidden window appears without being activated.
  if ((flags & platform::SWP_SHOWWINDOW) != 0 && !window.visible) {
    window.activated = (flags & platform::SWP_NOACTIVATE) == 0;
    // Goes through the form so that the model learns of the change; the next line also covers
    // windows without a form.
    if (window.form != nullptr) window.form->SetVisible(true);
    window.visible = true;
  }
  return TRUE;
}

BOOL FakeHelp::WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) {
  fake_.Record("WinHelpA(" + Args({hwnd}) + ", " + Quoted(help_file) + ", " +
               Args({command, static_cast<long long>(data)}) + ")");
  return TRUE;
}

}  // namespace tz::fake
