// The fake backend's areas; each keeps its state in the FakeBackend it belongs to.
#pragma once

#include "platform/fake/fake_backend.h"
#include "platform/forms/peer.h"
#include "platform/help.h"
#include "platform/runtime.h"
#include "platform/window_system.h"

namespace tz::fake {

// Common base that lets FakeBackend keep its differently typed areas in one list of owning
// pointers. The virtual destructor is what makes deleting an area through that list destroy the
// whole object.
struct FakeArea {
  virtual ~FakeArea() = default;
};

// Reads the backend's fields at each call and caches nothing, so a test may change the monitors or
// the scale at any time. The backend must outlive this object, which holds only a reference.
class FakeScreen : public platform::ScreenInfo {
 public:
  explicit FakeScreen(FakeBackend& fake) : fake_(fake) {}
  forms::Twips Width() const override {
    // The primary monitor's pixels turned into twips: with the default 1024 pixels at 15 twips
    // each, 15360.
    return static_cast<float>(Monitors().front().width) * TwipsPerPixelX();
  }
  forms::Twips Height() const override {
    return static_cast<float>(Monitors().front().height) * TwipsPerPixelY();
  }
  float TwipsPerPixelX() const override { return fake_.twips_per_pixel_x; }
  float TwipsPerPixelY() const override { return fake_.twips_per_pixel_y; }
  std::vector<platform::PixelRect> Monitors() const override {
    // The list returned always has at least one entry, which Width and Height rely on when they
    // take the front one. A scripted list replaces the single default monitor entirely and is not
    // added to it.
    if (!fake_.monitors.empty()) return fake_.monitors;
    return {{0, 0, fake_.screen_width_pixels, fake_.screen_height_pixels}};
  }

 private:
  FakeBackend& fake_;
};

class FakeRuntime : public FakeArea, public platform::Runtime {
 public:
  // The screen is a member of the runtime, so the reference that Screen() hands out lasts as long
  // as the runtime does.
  explicit FakeRuntime(FakeBackend& fake) : fake_(fake), screen_(fake) {}
  const platform::ScreenInfo& Screen() const override { return screen_; }
  int MousePointer() const override;
  // Appends and never overwrites: the last entry is the current pointer that MousePointer reports,
  // and the earlier ones remain as history for the test.
  void SetMousePointer(int pointer) override { fake_.mouse_pointers.push_back(pointer); }
  Text AppPath() const override { return fake_.app_path; }
  bool AppPathWritable() const override { return fake_.app_path_writable; }
  Text UserDataPath() const override { return fake_.user_data_path; }
  HINSTANCE AppInstance() const override { return 0x400000; }
  void SetAppHelpFile(const Text& path) override { fake_.help_file = path; }
  Text CommandLine() const override { return fake_.command_line; }
  int MsgBox(const Text& prompt, int style, const Text& title) override;
  void DoEvents() override {
    // Counted before the callback runs, so the callback already sees its own call in the total: 1
    // during the first.
    ++fake_.do_events;
    if (fake_.on_do_events) fake_.on_do_events();
  }
  // Only sets a flag and returns, so the statements after the program's End call still run under
  // this backend.
  void End() override { fake_.ended = true; }
  platform::PictureRef LoadPicture(const Text& path, platform::PixelSize bound) override;
  platform::PictureRef LoadPictureData(std::string_view bytes, platform::PixelSize bound) override;

 private:
  FakeBackend& fake_;
  FakeScreen screen_;
};

// Makes the peers through which forms reach the fake backend, whose window records and scripted
// callbacks are shared with the other areas.
class FakeForms : public FakeArea, public forms::FormsBackend {
 public:
  explicit FakeForms(FakeBackend& fake) : fake_(fake) {}
  std::unique_ptr<forms::FormPeer> CreatePeer(forms::Form& form) override;

 private:
  FakeBackend& fake_;
};

class FakeWindows : public FakeArea, public platform::WindowSystem {
 public:
  explicit FakeWindows(FakeBackend& fake) : fake_(fake) {}
  BOOL ReleaseCapture() override;
  LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  LONG GetWindowLongA(HWND hwnd, int index) override;
  LONG SetWindowLongA(HWND hwnd, int index, LONG value) override;
  HMENU GetSystemMenu(HWND hwnd, BOOL revert) override;
  BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) override;
  HWND FindWindowA(const char* class_name, const char* window_name) override;
  HWND SetParent(HWND child, HWND new_parent) override;
  BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy,
                    UINT flags) override;

 private:
  FakeBackend& fake_;
};

class FakeHelp : public FakeArea, public platform::Help {
 public:
  explicit FakeHelp(FakeBackend& fake) : fake_(fake) {}
  BOOL WinHelpA(HWND hwnd, const char* help_file, UINT command, std::uintptr_t data) override;

 private:
  FakeBackend& fake_;
};

}  // namespace tz::fake
