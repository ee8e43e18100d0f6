// Metafiles that once took tens of seconds or gigabytes to play, each small in its records but
// costly in the work they name, with whether the player shows or refuses it.
#pragma once

#include <string>
#include <vector>

namespace tz::testing {

struct HostileMetafile {
  const char* name;
  std::string bytes;
  int width, height;  // the size it is played at: its own, within 1024 × 768
  bool shown;
};

std::vector<HostileMetafile> HostileMetafiles();

}  // namespace tz::testing
