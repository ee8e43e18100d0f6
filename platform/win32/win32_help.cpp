#include "platform/win32/win32_help.h"

#include <shellapi.h>

#include "platform/win32/system/wide.h"

namespace tz::win32 {

namespace {

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The manual beside the help file: its name with ".html" for its extension.
std::wstring ManualOf(const std::wstring& help_file) {
  const std::size_t name = help_file.find_last_of(L"\\/:");
  const std::size_t dot = help_file.find_last_of(L'.');
  const bool has_extension =
      dot != std::wstring::npos && (name == std::wstring::npos || dot > name);
  return (has_extension ? help_file.substr(0, dot) : help_file) + L".html";
}

BOOL CALLBACK CloseWindowOf(HWND window, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(process)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

BOOL CALLBACK RaiseWindowOf(HWND window, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != static_cast<DWORD>(process) || !IsWindowVisible(window) ||
      GetWindow(window, GW_OWNER) != nullptr)
    return TRUE;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // Raised as well as activated: a window manager may focus another program's window without
  // raising it.
  BringWindowToTop(window);
  SetForegroundWindow(window);
  return FALSE;
}

}  // namespace

Win32Help::~Win32Help() {
  for (HANDLE process : opened_) CloseHandle(process);
}

tz::BOOL Win32Help::WinHelpA(tz::HWND hwnd, const char* help_file, tz::UINT command,
                             std::uintptr_t) {
  if (command == HELP_QUIT) {
    CloseOpened();
    return TRUE;
  }
  if (command != HELP_CONTENTS || help_file == nullptr) return FALSE;
  const std::wstring file = WideOf(help_file);
  if (file.empty()) return FALSE;
  if (BringForward()) return TRUE;
  if (IsFile(file) && Open(Native(hwnd), file)) return TRUE;
  const std::wstring manual = ManualOf(file);
  return IsFile(manual) && Open(Native(hwnd), manual);
}

// Opens `file` with its kind's handler, without the system's own error messages.
bool Win32Help::Open(HWND owner, const std::wstring& file) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return false;
  // A handler that passed the file on to a program already running leaves no process.
  if (info.hProcess != nullptr) opened_.push_back(info.hProcess);
  return true;
}

// Brings the window of a program that help started forward; true while one still runs.
bool Win32Help::BringForward() {
  for (HANDLE process : opened_) {
    if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT) continue;
    EnumWindows(RaiseWindowOf, static_cast<LPARAM>(GetProcessId(process)));
    return true;
  }
  return false;
}

void Win32Help::CloseOpened() {
  for (HANDLE process : opened_) {
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      EnumWindows(CloseWindowOf, static_cast<LPARAM>(GetProcessId(process)));
    }
    CloseHandle(process);
  }
  opened_.clear();
}

}  // namespace tz::win32
