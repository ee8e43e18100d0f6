#include "dialogs/frame_color.h"

namespace tz {

void ChangeFrameColor() {}

}  // namespace tz
