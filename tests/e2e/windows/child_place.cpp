// Reports where a child window of a given class stands inside the top-level window with the
// given title, as the system holds it: the scenario pins the frame into a desktop window, and
// Wine draws no window of one program inside another program's window, so the place and
// visibility are read from inside.
//
// Usage: child_place.exe TITLE CLASS; prints "LEFT TOP RIGHT BOTTOM VISIBLE" (screen
// coordinates) of the first such direct child and exits 0, or exits 1 when there is none.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HWND parent = FindWindowW(nullptr, argv[1]);
  HWND child = parent != nullptr ? FindWindowExW(parent, nullptr, argv[2], nullptr) : nullptr;
  RECT r{};
  if (child == nullptr || !GetWindowRect(child, &r)) return 1;
  std::printf("%ld %ld %ld %ld %d\n", r.left, r.top, r.right, r.bottom,
              IsWindowVisible(child) ? 1 : 0);
  return 0;
}
