#pragma once

namespace tz {

// Opens the shortcut dialog, modeless, prepared anew when it is already open.
void ShowShortcutDialog();

}  // namespace tz
