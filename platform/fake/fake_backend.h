// The in-memory backend for tests: a fixed screen, scripted answers and recorded calls. It keeps
// real state (windows with their band, parent and visibility) and raises the model's events the
// way a native backend does.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/fake/fake_dialog_script.h"
#include "platform/fit.h"
#include "platform/forms/form.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/types.h"

namespace tz::fake {

struct MessageBoxCall {
  Text prompt;
  int style;
  Text title;
  bool operator==(const MessageBoxCall&) const = default;
};

// A top-level window the fake window system knows: one of the program's forms, or a stand-in
// for another program's window that a test adds.
struct FakeWindow {
  HWND hwnd = 0;
  std::string class_name;
  std::string title;
  forms::Form* form = nullptr;
  bool visible = false;
  bool topmost = false;
  bool activated = false;
  int brought_to_front = 0;  // times the form was brought back to the user
  HWND parent = 0;
  LONG style = 0;
};

class FakeBackend {
 public:
  // Connects itself as the platform backend; the destructor disconnects it.
  FakeBackend();
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  // The screen and the application.
  int screen_width_pixels = 1024;
  int screen_height_pixels = 768;
  float twips_per_pixel_x = 15;
  float twips_per_pixel_y = 15;
  // Every monitor, the primary first, whose size then replaces the screen size above; empty:
  // the one primary monitor of the screen size at 0, 0.
  std::vector<platform::PixelRect> monitors;
  Text app_path = u"/opt/tazel";
  // Whether the user may write app_path, and the user's own data folder used when not.
  bool app_path_writable = true;
  Text user_data_path = u"/home/user/.local/share/tazel";
  Text command_line;
  Text help_file;
  // The bound of every picture file loaded, in order.
  std::vector<platform::PixelSize> picture_bounds;
  // Outer size less client size of every form, in pixels.
  int non_client_pixels = 8;

  // Message boxes shown, and the answers to give, in order (vbOK when none is left).
  std::vector<MessageBoxCall> message_boxes;
  std::deque<int> message_box_answers;

  // Window-system and help calls in order, written like "SetWindowPos(256, -1, 0, 0, 0, 0, 83)".
  std::vector<std::string> calls;
  // Every mouse pointer set, in order; DoEvents calls; whether End ran.
  std::vector<int> mouse_pointers;
  int do_events = 0;
  // Runs at each DoEvents call: what the user does while the program lets events through.
  std::function<void()> on_do_events;
  bool ended = false;

  // Chooses the item of an opened popup menu; null chooses none. Records the menus opened.
  std::function<forms::MenuItem*(forms::MenuItem& menu)> choose_menu_item;
  std::vector<forms::MenuItem*> popup_menus;
  std::vector<int> popup_flags;
  // Runs inside the move loop that WM_NCLBUTTONDOWN starts (a test moves the window here).
  std::function<void(forms::Form&)> move_loop;

  // Every top-level window, by handle, and the ones a test adds for FindWindowA.
  std::map<HWND, FakeWindow> windows;
  // Window styles by handle, controls included (GetWindowLongA answers 0 for others).
  std::map<HWND, LONG> window_styles;
  HWND AddForeignWindow(std::string class_name, std::string title);
  FakeWindow* WindowOf(const forms::Form& form);
  // The common dialogs' scripted answers and recorded records (see fake_dialog_script.h).
  FakeDialogScript dialogs;

  // Internals shared by the fake areas.
  HWND NewHandle() { return next_handle_++; }
  void Record(std::string call) { calls.push_back(std::move(call)); }

 private:
  HWND next_handle_ = 0x100;
  std::vector<std::unique_ptr<struct FakeArea>> areas_;
  platform::BackendTable previous_;
};

// A picture of the fake backend: only its size.
class FakePicture : public forms::Picture {
 public:
  FakePicture(forms::Twips width, forms::Twips height) : width_(width), height_(height) {}
  forms::Twips Width() const override { return width_; }
  forms::Twips Height() const override { return height_; }

 private:
  forms::Twips width_, height_;
};

}  // namespace tz::fake
