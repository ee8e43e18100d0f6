#include "platform/backend.h"

#include <cassert>

#include "platform/help.h"
#include "platform/runtime.h"
#include "platform/window_system.h"

namespace tz::platform {

namespace {
BackendTable table;

template <class Area>
Area& Require(Area* area) {
  assert(area != nullptr && "no backend connected for this area");
  return *area;
}

Runtime& Rt() {
  return Require(table.runtime);
}
WindowSystem& Windows() {
  return Require(table.windows);
}
}  // namespace

const BackendTable& Backend() {
  return table;
}
void Connect(const BackendTable& new_table) {
  table = new_table;
}

const ScreenInfo& Screen() {
  return Rt().Screen();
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
PictureRef LoadPicture(const Text& path) {
  return Rt().LoadPicture(path);
}

BOOL ReleaseCapture() {
  return Windows().ReleaseCapture();
}
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return Windows().SendMessageA(hwnd, msg, wparam, lparam);
}
LONG GetWindowLongA(HWND hwnd, int index) {
  return Windows().GetWindowLongA(hwnd, index);
}
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return Windows().SetWindowLongA(hwnd, index, value);
}
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  return Windows().GetSystemMenu(hwnd, revert);
}
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  return Windows().RemoveMenu(menu, item, flags);
}
HWND FindWindowA(const char* class_name, const char* window_name) {
  return Windows().FindWindowA(class_name, window_name);
}
HWND SetParent(HWND child, HWND new_parent) {
  return Windows().SetParent(child, new_parent);
}
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  return Windows().SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
}

BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) {
  return Require(table.help).WinHelpA(hwnd, help_file, command, data);
}

}  // namespace tz::platform
