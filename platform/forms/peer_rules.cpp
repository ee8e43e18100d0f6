#include "platform/forms/peer_rules.h"

#include <cmath>

namespace tz::forms {

int ToPixels(Twips twips, float twips_per_pixel) {
  // The fraction is exact in float, where adding 0.5 is not (and some C libraries' lroundf do
  // just that, turning 0.49999997 into 1).
  const float pixels = twips / twips_per_pixel;
  const float whole = std::trunc(pixels);
  const float fraction = pixels - whole;
  return static_cast<int>(whole) + (fraction >= 0.5f ? 1 : fraction <= -0.5f ? -1 : 0);
}

bool DrawsOwnBorder(const Form& form) {
  const FormStyle& style = form.Style();
  return style.Border == BorderStyle::Sizable && !style.ControlBox && form.Caption().empty();
}

}  // namespace tz::forms
