#include "shortcut/create_shortcut.h"

namespace tz {

void CreateShortcut(Text, ShortcutPlace, Text, Text) {}

}  // namespace tz
