/*
 * Swaps the process-wide backend table for one made of fake areas and puts the old table back on
 * destruction. The areas are built first, their raw pointers go into the table, and the backend
 * then takes ownership of them. Because each instance restores the table it found, nested
 * instances must be destroyed in reverse order of construction.
 */
#include "platform/fake/fake_backend.h"

#include "platform/fake/fake_areas.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_shell.h"

namespace tz::fake {

FakeBackend::FakeBackend() : previous_(platform::Backend()) {
  auto runtime = std::make_unique<FakeRuntime>(*this);
  auto forms = std::make_unique<FakeForms>(*this);
  auto window_system = std::make_unique<FakeWindows>(*this);
  auto help = std::make_unique<FakeHelp>(*this);
  auto common_dialogs = std::make_unique<FakeDialogs>(*this);
  auto shell = std::make_unique<FakeShell>();
  // Starting from a copy keeps any entry that is not replaced below as it was.
  platform::BackendTable table = previous_;
  table.runtime = runtime.get();
  table.forms = forms.get();
  table.windows = window_system.get();
  table.help = help.get();
  table.dialogs = common_dialogs.get();
  table.shell = shell->system.get();
  platform::Connect(table);
  // Moving a unique_ptr leaves the object where it is, so the pointers already connected stay
  // valid.
  areas_.push_back(std::move(runtime));
  areas_.push_back(std::move(forms));
  areas_.push_back(std::move(window_system));
  areas_.push_back(std::move(help));
  areas_.push_back(std::move(common_dialogs));
  areas_.push_back(std::move(shell));
}

FakeBackend::~FakeBackend() {
  // Runs before the members are destroyed, so the platform stops pointing at the areas while they
  // still exist.
  platform::Connect(previous_);
}

HWND FakeBackend::AddForeignWindow(std::string class_name, std::string title) {
  const HWND hwnd = NewHandle();
  // The form pointer stays null, which keeps this window out of WindowOf and the move loop.
  windows[hwnd] = FakeWindow{hwnd, std::move(class_name), std::move(title)};
  windows[hwnd].visible = true;
  return hwnd;
}

// Compares addresses, not titles. The result points into the map and holds until that window is
// erased; null when the form has no window entry.
FakeWindow* FakeBackend::WindowOf(const forms::Form& form) {
  for (auto& [hwnd, window] : windows) {
    if (window.form == &form) return &window;
  }
  return nullptr;
}

}  // namespace tz::fake
