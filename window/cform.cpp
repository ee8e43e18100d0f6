/*
 * Turns each request on a form or button into direct window-system calls on its handle. The class
 * keeps no state, so what a call changes lives in the window itself, and calls can follow each
 * other in any sequence that the window's parent and band allow.
 */
#include "window/cform.h"

#include <string>

#include "platform/window_system.h"

namespace tz {

using namespace platform;

void cForm::Window_Move(forms::Form& form) {
  // The press may have left the mouse captured by a window here; the move loop needs to take the
  // capture itself.
  ReleaseCapture();
  // The move loop follows the cursor itself: lParam carries no position.
  SendMessageA(form.hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void cForm::CBUnDeform(forms::CommandButton& cCommandButton) {
  const LONG style = GetWindowLongA(cCommandButton.hWnd(), GWL_STYLE);
  // Only this one bit is cleared; the button's other style bits are written back as read.
  SetWindowLongA(cCommandButton.hWnd(), GWL_STYLE,
                 static_cast<LONG>(static_cast<DWORD>(style) & ~static_cast<DWORD>(BS_MULTILINE)));
  cCommandButton.Refresh();
}

void cForm::DeleteEndMenu(forms::Form& form) {
  const HMENU menu = GetSystemMenu(form.hWnd(), FALSE);
  RemoveMenu(menu, SC_CLOSE, MF_BYCOMMAND);
}

HWND cForm::Find_Window(const std::optional<Text>& FClassName,
                        const std::optional<Text>& FWIndowName) {
  // These copies are named because FindWindowA gets pointers into them, which must stay valid
  // through the call.
  const std::optional<std::string> class_name =
      FClassName ? std::optional(text::ToAnsi(*FClassName)) : std::nullopt;
  const std::optional<std::string> window_name =
      FWIndowName ? std::optional(text::ToAnsi(*FWIndowName)) : std::nullopt;
  return FindWindowA(class_name ? class_name->c_str() : nullptr,
                     window_name ? window_name->c_str() : nullptr);
}

void cForm::Window_BottomMost(forms::Form& form, std::int16_t Flg) {
  if (Flg == 1) {
    const HWND desktop = Find_Window(std::nullopt, kProgramManagerTitle);
    // Should no such window be found, the parent is 0 and the form becomes top-level, as in the
    // other branch.
    SetParent(form.hWnd(), desktop);
  } else {
    SetParent(form.hWnd(), 0);
  }
}

void cForm::Window_TopMost(forms::Form& form, std::int16_t Flg) {
  SetWindowPos(form.hWnd(), Flg == 1 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace tz
