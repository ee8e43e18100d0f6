/*
 * Converts strings between Text and QString by passing UTF-16 code units.
 */
#pragma once

#include <QString>

#include "platform/text.h"

namespace tz::qt {

inline QString ToQString(const Text& text) {
  // The explicit size keeps text after an embedded null.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text FromQString(const QString& text) {
  return Text(text.utf16(), text.utf16() + text.size());
}

}  // namespace tz::qt
