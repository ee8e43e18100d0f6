// The system's colours (0x00BBGGRR) as Qt's and back.
#pragma once

#include <QColor>

#include "platform/color.h"

namespace tz::qt {

inline QColor ToQColor(COLORREF color) {
  const platform::Rgb rgb = platform::ToRgb(color);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

inline COLORREF ToColorRef(const QColor& color) {
  return platform::ToColorRef({color.red(), color.green(), color.blue()});
}

}  // namespace tz::qt
