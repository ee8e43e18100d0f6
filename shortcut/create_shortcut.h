#pragma once

#include <cstdint>

#include "platform/text.h"

namespace tz {

namespace forms {
class Form;
}

// Where a shortcut goes: 0 the desktop, 1 the startup folder, 2 a folder the user names.
using ShortcutPlace = std::int16_t;

// The open shortcut dialog, whose window owns the special-folder lookup of CreateShortcut. The
// dialog sets it while it is loaded; null while none is.
extern forms::Form* ShortcutDialog;

// Asks for confirmation, writes a shortcut that starts the program with `data_file` into the
// place, and reports the outcome.
void CreateShortcut(Text name, ShortcutPlace place, Text folder, Text data_file);

}  // namespace tz
