// The shortcut dialog's command and its loaded instance.
#pragma once

#include <memory>

namespace tz {

class Form_SC;

// The loaded shortcut dialog; null while it is not loaded.
extern std::unique_ptr<Form_SC> ShortcutWindow;

// Opens the shortcut dialog, modeless, prepared anew when it is already open.
void ShowShortcutDialog();
// Unloads the dialog when it is loaded. Safe inside the dialog's own event handlers: the form
// object outlives the handler and is dropped at the next unload.
void UnloadShortcutDialog();

}  // namespace tz
