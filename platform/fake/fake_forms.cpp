/*
 * Connects the form model to the fake window table. Creating a peer enters its form as a window,
 * change notices then keep that entry up to date, and destroying the peer removes it. The fake
 * window system works on the same entries, so both sides see one state.
 */
#include "platform/fake/fake_areas.h"
#include "platform/text.h"

namespace tz::fake {

namespace {

// A peer without widgets: it hands out handles and mirrors visibility into the window table.
class FakeFormPeer : public forms::FormPeer {
 public:
  FakeFormPeer(FakeBackend& fake, forms::Form& form) : fake_(fake), form_(form) {
    FakeWindow window;
    window.hwnd = fake_.NewHandle();
    window.class_name = "ThunderFormDC";
    window.title = text::ToAnsi(form.Caption());
    window.form = &form;
    hwnd_ = window.hwnd;
    fake_.windows[hwnd_] = window;
  }
  // Reaches into the backend, so a form's peer must be gone before the backend is destroyed.
  ~FakeFormPeer() override { fake_.windows.erase(hwnd_); }

  void Changed(forms::Control& control, forms::Change what) override {
    FakeWindow& window = fake_.windows[hwnd_];
    // Notices about child controls fail the address test and leave the window entry alone.
    if (&control == &form_ && what == forms::Change::Visible) window.visible = form_.Visible();
    if (&control == &form_ && what == forms::Change::Activate) ++window.brought_to_front;
    if (&control == &form_ && what == forms::Change::Caption) {
      window.title = text::ToAnsi(form_.Caption());
    }
  }

  HWND Handle(const forms::Control& control) const override {
    if (&control == &form_) return hwnd_;
    // A control gets its handle when first asked for and keeps it while the peer lives. These
    // handles do not enter the window table, so SetWindowPos and SetParent fail for them.
    auto [it, added] = control_handles_.try_emplace(&control, 0);
    if (added) it->second = fake_.NewHandle();
    return it->second;
  }

  int NonClientWidthPixels() const override { return fake_.non_client_pixels; }
  int NonClientHeightPixels() const override { return fake_.non_client_pixels; }

  forms::MenuItem* PopupMenu(forms::MenuItem& menu, int flags) override {
    fake_.popup_menus.push_back(&menu);
    fake_.popup_flags.push_back(flags);
    // The menu is recorded even when no chooser is set, which counts as closing it without a
    // choice.
    return fake_.choose_menu_item ? fake_.choose_menu_item(menu) : nullptr;
  }

 private:
  FakeBackend& fake_;
  forms::Form& form_;
  HWND hwnd_ = 0;
  mutable std::map<const forms::Control*, HWND> control_handles_;
};

}  // namespace

std::unique_ptr<forms::FormPeer> FakeForms::CreatePeer(forms::Form& form) {
  return std::make_unique<FakeFormPeer>(fake_, form);
}

}  // namespace tz::fake
