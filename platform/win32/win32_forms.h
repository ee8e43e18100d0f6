// The Win32 peers of the forms model: a top-level window per form and a child window per
// control. They show what the model holds and report what the user does back into it.
#pragma once

#include <map>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/peer.h"
#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

class Win32FormPeer : public tz::forms::FormPeer {
 public:
  explicit Win32FormPeer(tz::forms::Form& form);
  ~Win32FormPeer() override;

  void Changed(tz::forms::Control& control, tz::forms::Change what) override;
  tz::HWND Handle(const tz::forms::Control& control) const override;
  int NonClientWidthPixels() const override { return non_client_.cx; }
  int NonClientHeightPixels() const override { return non_client_.cy; }
  void SmallestClientArea(int width, int height) override { smallest_client_ = {width, height}; }
  tz::forms::MenuItem* PopupMenu(tz::forms::MenuItem& menu, int flags) override;

  tz::forms::Form& Model() const { return form_; }
  HWND Window() const { return window_; }
  // A form with a title bar takes the dialog keys (Tab, the space bar on a button).
  bool IsDialog() const;
  // The smallest outer size the user may drag the window to; 0 by 0 when the form sets none.
  SIZE SmallestSize() const;

  // Reports from the window procedures.
  void WindowPlaced();
  void ControlCommand(HWND control, WORD code);
  tz::forms::Control* ControlOf(HWND control) const;

 private:
  void CreateControls();
  void ArrangeSiblings();
  HWND CreateControlWindow(tz::forms::Control& control);
  HWND ParentOf(const tz::forms::Control& control) const;
  RECT PixelRect(const tz::forms::Control& control) const;
  void ApplyGeometry(tz::forms::Control& control);
  HFONT FontOf(const tz::forms::Font& font);

  tz::forms::Form& form_;
  HWND window_ = nullptr;
  SIZE non_client_{0, 0};
  SIZE smallest_client_{0, 0};
  std::map<const tz::forms::Control*, HWND> windows_;
  std::map<HWND, tz::forms::Control*> controls_;
  std::vector<HFONT> fonts_;
  bool applying_ = false;
};

class Win32Forms : public tz::forms::FormsBackend {
 public:
  Win32Forms();
  std::unique_ptr<tz::forms::FormPeer> CreatePeer(tz::forms::Form& form) override;
  // Hands dialog keys to the dialog they belong to; true when the message was taken.
  static bool DialogMessage(MSG& message);
  // The peer of one of the program's forms, null for any other window.
  static Win32FormPeer* PeerOf(HWND window);
};

// Colours as the forms model holds them are COLORREF values already.
inline COLORREF ToColorRef(std::int32_t color) {
  return static_cast<COLORREF>(color) & 0x00FFFFFF;
}

}  // namespace tz::win32
