// A stand-in for the desktop shell's window: a top-level window titled "Program Manager", so
// that the always-behind mode has a desktop window to pin the frame to under Wine. It stays in
// the screen's corner, clear of the frame; with the argument "screen" it covers the virtual
// screen, every monitor, without a caption, as the shell's own window does.
#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = L"Progman";
  RegisterClassW(&window_class);
  if (std::wcscmp(arguments, L"screen") == 0) {
    CreateWindowExW(0, L"Progman", L"Program Manager", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE,
                    GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                    nullptr, nullptr, instance, nullptr);
  } else {
    CreateWindowExW(0, L"Progman", L"Program Manager", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                    200, nullptr, nullptr, instance, nullptr);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
