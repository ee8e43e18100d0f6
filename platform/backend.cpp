/*
 * Routes platform calls to the backend that Connect installed, through one table shared by the
 * whole process. Runtime calls go through Required, which ends the program when that area is
 * missing; window and help calls go through Dispatch, which reports the gap and returns a failure
 * value. Connect must therefore run before the first runtime call.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "platform/data_folders.h"
#include "platform/help.h"
#include "platform/runtime.h"
#include "platform/window_system.h"

namespace tz::platform {

namespace {
// The areas are null until Connect runs. The pointers are not owned here, so the backend's objects
// must live as long as calls are made.
BackendTable table;

Runtime& Rt() {
  return Required(table.runtime, "runtime");
}

template <class Result, class Call>
Result OnWindows(Result unsupported, Call call) {
  // The type of unsupported fixes the return type, so callers write LRESULT{0}: a bare 0 would
  // pass the answer through int.
  return Dispatch(table.windows, "window system", unsupported, call);
}
}  // namespace

void ReportMissingArea(const char* area) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  const std::lock_guard<std::mutex> lock(mutex);
  // insert tells whether the name is new, so later calls for the same area print nothing; the lock
  // keeps two threads from both finding it new.
  if (reported.insert(area).second) {
    std::fprintf(stderr, "tazel: this backend has no %s; its calls answer unsupported\n", area);
  }
}

void RequiredAreaMissing(const char* area) {
  std::fprintf(stderr, "tazel: no backend connected for the %s\n", area);
  // This must not return: Required dereferences the null pointer right after the call.
  std::abort();
}

const BackendTable& Backend() {
  return table;
}
void Connect(const BackendTable& new_table) {
  // The whole table is replaced, so an area left null in new_table is missing even if an earlier
  // call supplied it.
  table = new_table;
}

const ScreenInfo& Screen() {
  return Rt().Screen();
}
bool Runtime::AppPathWritable() const {
  return FolderWritable(AppPath());
}

Text Runtime::UserDataPath() const {
  return UserDataFolder();
}

Runtime& App() {
  return Rt();
}
int MsgBox(const Text& prompt, int style, const Text& title) {
  return Rt().MsgBox(prompt, style, title);
}
void DoEvents() {
  Rt().DoEvents();
}
void End() {
  Rt().End();
}
PictureRef LoadPicture(const Text& path, PixelSize bound) {
  return Rt().LoadPicture(path, bound);
}

BOOL ReleaseCapture() {
  return OnWindows(BOOL{0}, [&](WindowSystem& w) { return w.ReleaseCapture(); });
}
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return OnWindows(LRESULT{0},
                   [&](WindowSystem& w) { return w.SendMessageA(hwnd, msg, wparam, lparam); });
}
LONG GetWindowLongA(HWND hwnd, int index) {
  return OnWindows(LONG{0}, [&](WindowSystem& w) { return w.GetWindowLongA(hwnd, index); });
}
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return OnWindows(LONG{0}, [&](WindowSystem& w) { return w.SetWindowLongA(hwnd, index, value); });
}
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  return OnWindows(HMENU{0}, [&](WindowSystem& w) { return w.GetSystemMenu(hwnd, revert); });
}
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  return OnWindows(BOOL{0}, [&](WindowSystem& w) { return w.RemoveMenu(menu, item, flags); });
}
HWND FindWindowA(const char* class_name, const char* window_name) {
  return OnWindows(HWND{0},
                   [&](WindowSystem& w) { return w.FindWindowA(class_name, window_name); });
}
HWND SetParent(HWND child, HWND new_parent) {
  return OnWindows(HWND{0}, [&](WindowSystem& w) { return w.SetParent(child, new_parent); });
}
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  return OnWindows(BOOL{0}, [&](WindowSystem& w) {
    return w.SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
  });
}

// Help is an area of its own, so it can be missing while the window system is present;
// cComDlg::ShowHelp then returns false.
BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) {
  return Dispatch(table.help, "help", BOOL{0},
                  [&](Help& help) { return help.WinHelpA(hwnd, help_file, command, data); });
}

}  // namespace tz::platform
