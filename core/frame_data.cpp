#include "core/frame_data.h"

namespace tz {

void SaveFrameData() {}

bool LoadFrameData(std::int16_t) {
  return false;
}

}  // namespace tz
