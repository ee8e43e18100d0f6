// Puts a text into the first edit box of the top-level window with the given title, as a
// person typing it would leave it: the scenario's file names hold letters that no keyboard
// layout of the test's X server types reliably into Wine.
//
// Usage: dialog_text.exe TITLE TEXT; exits 0 when a box took the text.
#include <windows.h>

namespace {

BOOL CALLBACK FirstEdit(HWND child, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (lstrcmpiW(name, L"Edit") != 0 || !IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HWND window = FindWindowW(nullptr, argv[1]);
  HWND edit = nullptr;
  if (window != nullptr) EnumChildWindows(window, FirstEdit, reinterpret_cast<LPARAM>(&edit));
  if (edit == nullptr) return 1;
  return SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2])) ? 0 : 1;
}
