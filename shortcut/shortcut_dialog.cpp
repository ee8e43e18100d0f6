#include "shortcut/shortcut_dialog.h"

namespace tz {

void ShowShortcutDialog() {}

}  // namespace tz
