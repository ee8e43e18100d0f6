#pragma once

#include "platform/text.h"

namespace tz::forms {

// A form's or control's font, as the forms runtime describes it.
struct Font {
  Text Name = u"ＭＳ Ｐゴシック";
  double Size = 9;  // points, a fixed-point value with four decimals
  bool Bold = false;
  bool Italic = false;
  bool Strikethru = false;
  bool Underline = false;
  int Charset = 128;  // Shift JIS
};

}  // namespace tz::forms
