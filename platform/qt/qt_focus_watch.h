// Gives the keyboard focus to the program's dialogs where no window manager does.
//
// Without a window manager nothing focuses a new window, and one that was killed may have left
// the focus at None: a message box that only Return answers could then be answered only with
// the mouse. While no manager holds the program's windows, each dialog and message box is given
// the focus once it is mapped, and when it closes the focus goes back to the window that had it
// before, else to the frame.
#pragma once

namespace tz::qt {

// Call once the application object exists.
void InstallFocusWatch();

}  // namespace tz::qt
