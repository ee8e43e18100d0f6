// Shows a window again that a workspace switch caught while the window manager showed it.
//
// mutter grows and fades a window in as it maps it. A workspace switch that begins meanwhile
// stops that effect where it stands, for good: the window stays mapped and Normal but is drawn
// shrunk and faded, or not at all, whatever it draws or is told later. A window mapped anew gets
// a new effect.
#pragma once

namespace tz::qt {

// Under a manager that cuts its effects short so, a window of the program mapped shortly before
// a workspace switch is withdrawn once the switch is over and mapped again, on the workspace
// and with the states that it had. Call once the application object exists.
void InstallMapEffectWatch();

}  // namespace tz::qt
