#include "platform/qt/qt_scaling.h"

#include <QtGlobal>

namespace tz::qt {

namespace {

// Scaling by the screens' dpi, and factors the user sets for every screen or for one.
constexpr const char* kScalingVariables[] = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR",
                                             "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI"};

}  // namespace

DevicePixels::DevicePixels() {
  for (const char* name : kScalingVariables) {
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt);
    qunsetenv(name);
  }
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void DevicePixels::Restore() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  saved_.clear();
}

}  // namespace tz::qt
