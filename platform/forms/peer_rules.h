// What every backend's form peer derives from a form the same way, so that the backends agree.
#pragma once

#include "platform/forms/form.h"

namespace tz::forms {

// `twips` in whole pixels at `twips_per_pixel`, the nearest, halves away from zero.
int ToPixels(Twips twips, float twips_per_pixel);

// A sizable form without control box and without caption: the window system would give it a
// title bar, so its window is undecorated and the peer draws the sizing border itself.
bool DrawsOwnBorder(const Form& form);

}  // namespace tz::forms
