#pragma once

namespace tz {

// Opens the contents of the program's help file.
void ShowHelpContents();

}  // namespace tz
