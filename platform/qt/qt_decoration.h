// What a window manager's decoration adds around our decorated windows (dialogs, message
// boxes), so that they are placed and centred by their outer size.
#pragma once

#include <QWidget>

#include "platform/qt/x11.h"

namespace tz::qt {

// The decoration of a decorated top-level window before it is shown: the window manager's
// answer when it gives one at once, else the decoration last seen on one of our windows, else
// none.
x11::FrameExtents ExpectedDecoration(QWidget& window);
// Remembers the decoration of a shown window: the window manager's, else Qt's frame margins.
void LearnDecoration(const QWidget& window);

}  // namespace tz::qt
