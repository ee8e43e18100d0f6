#include "dialogs/help_contents.h"

namespace tz {

void ShowHelpContents() {}

}  // namespace tz
