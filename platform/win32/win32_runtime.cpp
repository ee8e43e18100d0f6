#include "platform/win32/win32_runtime.h"

#include "platform/screen.h"
#include "platform/win32/system/wide.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_picture.h"

namespace tz::win32 {

namespace {

int mouse_pointer = tz::platform::vbDefault;

// The monitors in the system's order, and the index of the primary among them.
struct MonitorList {
  std::vector<tz::platform::PixelRect> monitors;
  std::size_t primary = 0;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor that can't be queried is left out; returning TRUE keeps the enumeration going to the
  // next one.
  if (GetMonitorInfoW(monitor, &info) == 0) return TRUE;
  auto& list = *reinterpret_cast<MonitorList*>(data);
  const RECT& r = info.rcMonitor;
  // Taken before the push, the list's size is the index this monitor is about to get: with two
  // already stored, the primary becomes index 2. Skipped monitors therefore don't shift it.
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) list.primary = list.monitors.size();
  list.monitors.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
  return TRUE;
}

}  // namespace

int CurrentMousePointer() {
  return mouse_pointer;
}

Win32Screen::Win32Screen()
    : width_(GetSystemMetrics(SM_CXSCREEN)), height_(GetSystemMetrics(SM_CYSCREEN)) {
  HDC screen = GetDC(nullptr);
  // At 96 dots per inch a pixel is 15 twips, at 144 it is 10.
  twips_per_pixel_x_ = 1440.0f / static_cast<float>(GetDeviceCaps(screen, LOGPIXELSX));
  twips_per_pixel_y_ = 1440.0f / static_cast<float>(GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
}

std::vector<tz::platform::PixelRect> Win32Screen::Monitors() const {
  MonitorList list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  std::vector<tz::platform::PixelRect> monitors =
      tz::platform::PrimaryFirst(std::move(list.monitors), list.primary);
  // When the enumeration yields nothing, the base class's answer stands in.
  return monitors.empty() ? ScreenInfo::Monitors() : monitors;
}

void Win32Runtime::SetMousePointer(int pointer) {
  mouse_pointer = pointer;
  // Shows the shape at once, without waiting for the mouse to move. Every value except the
  // hourglass gives the arrow.
  SetCursor(LoadCursorW(nullptr, pointer == tz::platform::vbHourglass ? IDC_WAIT : IDC_ARROW));
}

tz::Text Win32Runtime::AppPath() const {
  // Room for the longest path Windows can give, so the name isn't cut short. A failed call returns
  // length 0, which leaves an empty string and ends in the empty result below.
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  const std::size_t separator = path.find_last_of(L"\\/");
  // The runtime gives a drive's root with its backslash, and every other folder without one.
  if (separator == std::wstring::npos) return {};
  // For "C:\app.exe" the separator is at 2 and "C:\" is kept; for "C:\Games\app.exe" it is at 8
  // and the result is "C:\Games".
  return FromWide(separator <= 2 ? path.substr(0, separator + 1) : path.substr(0, separator));
}

tz::HINSTANCE Win32Runtime::AppInstance() const {
  return reinterpret_cast<tz::HINSTANCE>(GetModuleHandleW(nullptr));
}

// The command-line text after the program's name, as the system passed it.
tz::Text Win32Runtime::CommandLine() const {
  const wchar_t* line = GetCommandLineW();
  // A quoted program name may contain spaces, so it ends at the closing quote; an unquoted one
  // ends at the first space or tab.
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return FromWide(line);
}

int Win32Runtime::MsgBox(const tz::Text& prompt, int style, const tz::Text& title) {
  return MessageBoxW(GetActiveWindow(), Wide(prompt).c_str(), Wide(title).c_str(),
                     static_cast<UINT>(style));
}

void Win32Runtime::DoEvents() {
  MSG message;
  // Takes what is waiting and returns once the queue is empty, rather than blocking for more.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Removing the quit message would hide it from the loop that called into this code, so it is
      // posted again with its exit code. The break is needed, or this loop would keep fetching its
      // own repost.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // Dialog keys come first; a message taken there has been handled and must not be dispatched
    // again.
    if (Win32Forms::DialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Runtime::End() {
  ended_ = true;
  PostQuitMessage(0);
}

tz::platform::PictureRef Win32Runtime::LoadPicture(const tz::Text& path,
                                                   tz::platform::PixelSize bound) {
  return LoadPictureFile(path, bound.width, bound.height);
}

tz::platform::PictureRef Win32Runtime::LoadPictureData(std::string_view bytes,
                                                       tz::platform::PixelSize bound) {
  return LoadPictureBytes(bytes, bound.width, bound.height);
}

}  // namespace tz::win32
