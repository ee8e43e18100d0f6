// The program's message boxes: the one title they all carry and the styles they are shown with.
#pragma once

#include "platform/runtime.h"
#include "platform/text.h"

namespace tz {

inline const Text kMessageTitle = u"The Tazel";

constexpr int kSystemModalError = platform::vbSystemModal + platform::vbCritical;  // 4112
constexpr int kSystemModalQuestion =
    platform::vbSystemModal + platform::vbQuestion + platform::vbYesNo;                     // 4132
constexpr int kSystemModalInformation = platform::vbSystemModal + platform::vbInformation;  // 4160

}  // namespace tz
