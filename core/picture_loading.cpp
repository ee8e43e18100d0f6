#include "core/picture_loading.h"

namespace tz {

void LoadPictureFile() {}

}  // namespace tz
