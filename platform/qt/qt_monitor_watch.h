// Tells the program's forms when the desktop's monitors change while it runs (RandR: a monitor
// switched off, unplugged, added, moved, or another one made primary).
#pragma once

namespace tz::qt {

// Once the toolkit's screens have settled after a change, each loaded form gets
// InputDisplayChanged with its place as it stood when the change began, before a window
// manager could push it about. Call once the application object exists.
void InstallMonitorWatch();

}  // namespace tz::qt
