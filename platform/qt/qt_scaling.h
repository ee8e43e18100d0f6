// Device pixels for the program's windows, whatever the desktop's scale.
#pragma once

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

namespace tz::qt {

// While it lives, the environment asks Qt to scale nothing: the frame, its border, the title
// card and every picture stay in device pixels, and a desktop's scale (Xft.dpi) reaches the
// program only as the screen's logical dpi, which sets the twips per pixel and the size of
// text. Qt reads these settings when the application object is made; Restore() then gives the
// user's own values back to the environment, for the programs that Tazel starts.
class DevicePixels {
 public:
  DevicePixels();
  void Restore();

 private:
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace tz::qt
