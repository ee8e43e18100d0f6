// The system's own shell (special folders and link files), made by the system layer of the
// platform it is built for; the fake backend writes real link files through it into folders
// the tests choose.
#pragma once

#include <memory>

#include "platform/shell.h"

namespace tz::platform {

std::unique_ptr<Shell> NewSystemShell();

}  // namespace tz::platform
