// How the program ends when its menu does not end it: on a signal (log-off, kill) and when the
// X server goes away under it.
#pragma once

namespace tz::qt {

// SIGTERM, SIGHUP and SIGINT are taken from the event loop, so that a save in progress ends
// first, and then end the program with the signal's usual status; an end forced by a broken X
// connection skips every teardown, which would reach the window system, and reports status 0.
// Call once the application object exists.
void InstallExitHandlers();
// Asks an X session manager (XSMP) not to start the program again at the next log-on: the
// launchers in the autostart folder do that, and a second start would give two frames.
void AskNotToBeRestarted();

}  // namespace tz::qt
