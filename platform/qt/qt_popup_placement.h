// Popup menus and the toolkit's own dialogs placed on the desktop's monitors. On a server that
// lays out its heads through Xinerama alone the toolkit sees one screen and keeps menus and
// dialogs inside it, so that a menu opens away from the pointer and a dialog away from its owner
// on another head; and the toolkit centres a dialog over its owner by a guess of the decoration.
// Where the toolkit cannot be told, they are placed again as they are shown.
#pragma once

namespace tz::qt {

// From then on: a dialog of the toolkit's is centred over its owner by its outer size, as the
// message boxes place themselves, inside the monitor that holds most of the owner; and on a
// Xinerama-only server a popup menu opens at the pointer (a submenu beside its item), inside the
// head it opens on. Call once the application object exists.
void InstallPopupPlacement();

}  // namespace tz::qt
