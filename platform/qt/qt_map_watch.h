// Asks again for a window to be mapped when the window manager has not shown it.
//
// A window manager that is starting (openbox, as a desktop comes up and autostart launches the
// frame) reads the map request into its queue while it waits for its own replies, and may then
// sleep on its connection with the request still queued: the window stays unmapped until
// something else reaches the manager. A second map request wakes it; one that comes after the
// window is managed changes nothing.
#pragma once

namespace tz::qt {

// Watches every top-level window the program shows (menus and tooltips aside, which the
// window manager does not map) until it is mapped, and asks again, a few times with growing
// pauses, while it is not, the program still wants it shown and the manager does not hide it
// on purpose (minimised, on another workspace). Call once the application object exists.
void InstallMapWatch();

}  // namespace tz::qt
