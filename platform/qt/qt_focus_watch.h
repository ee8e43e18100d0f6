// Gives the keyboard focus to the program's dialogs where no window manager does.
//
// Without a window manager nothing focuses a new window, and one that was killed may have left
// the focus at None: a message box that only Return answers could then be answered only with
// the mouse. While no manager holds the program's windows, each dialog and message box is given
// the focus once it is mapped, and when it closes the focus goes back to the window that had it
// before, else to the frame.
#pragma once

class QWidget;

namespace tz::qt {

// Call once the application object exists.
void InstallFocusWatch();

// Gives `window` the keyboard focus when no window of the program has it, before a popup menu
// opens over it. The toolkit takes a focus that has just left the program (a window manager
// died, a dialog closed and nothing took the focus) for the program's deactivation only after a
// short wait, and closes the popup that is open by then: the first right click's menu would
// vanish as it opened.
void FocusBeforePopup(QWidget& window);

}  // namespace tz::qt
