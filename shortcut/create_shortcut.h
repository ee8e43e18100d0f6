#pragma once

#include <cstdint>

#include "platform/text.h"

namespace tz {

namespace forms {
class Form;
}

// Where a shortcut goes; the values are also the indices of the dialog's Op_Place options.
using ShortcutPlace = std::int16_t;
constexpr ShortcutPlace kPlaceDesktop = 0;
constexpr ShortcutPlace kPlaceStartup = 1;
constexpr ShortcutPlace kPlaceFolder = 2;  // the folder the user names in Txt_Place

// The open shortcut dialog, whose window owns the special-folder lookup of CreateShortcut. The
// dialog sets it while it is loaded; null while none is.
extern forms::Form* ShortcutDialog;

// Asks for confirmation, writes a shortcut that starts the program with `data_file` into the
// place, and reports the outcome. False when it refused the name (too long for the folder, or a
// system autostart entry's there), so that the dialog stays open for another.
bool CreateShortcut(Text name, ShortcutPlace place, Text folder, Text data_file);

}  // namespace tz
