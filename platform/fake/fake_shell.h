// The fake backend's shell is the system's own: tests point HOME and XDG_CONFIG_HOME at
// temporary folders on Linux, and the link files are real files there.
#pragma once

#include <memory>

#include "platform/fake/fake_areas.h"
#include "platform/system_shell.h"

namespace tz::fake {

struct FakeShell : FakeArea {
  std::unique_ptr<platform::Shell> system = platform::NewSystemShell();
};

}  // namespace tz::fake
