// Window operations that the forms runtime does not offer, each a short fixed sequence of
// window-system calls on the handle of a form or a command button.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/types.h"

namespace tz {

class cForm {
 public:
  // Drags the window as if by its title bar; returns when the left button is released.
  void Window_Move(forms::Form& form);
  // Keeps the button's caption on one line (clears BS_MULTILINE) and repaints it.
  void CBUnDeform(forms::CommandButton& cCommandButton);
  // Takes Close out of the window's system menu, and with it the title bar's close button.
  void DeleteEndMenu(forms::Form& form);
  // A top-level window with that class and title (no value matches any); 0 when none.
  HWND Find_Window(const std::optional<Text>& FClassName, const std::optional<Text>& FWIndowName);
  // Flg 1 pins the window to the desktop; any other value makes it top-level again.
  void Window_BottomMost(forms::Form& form, std::int16_t Flg);
  // Flg 1 puts the window into the always-on-top band, any other value takes it out; either
  // way the window keeps its place and size and is shown without being activated.
  void Window_TopMost(forms::Form& form, std::int16_t Flg);
};

}  // namespace tz
