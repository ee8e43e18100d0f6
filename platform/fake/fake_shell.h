// The fake backend's shell is the Linux one: tests point HOME and XDG_CONFIG_HOME at temporary
// folders, and the link files are real files there.
#pragma once

#include "platform/fake/fake_areas.h"
#include "platform/posix/posix_shell.h"

namespace tz::fake {

class FakeShell : public FakeArea, public platform::PosixShell {};

}  // namespace tz::fake
