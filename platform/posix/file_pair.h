// Writes two files that belong together, both or neither.
#pragma once

#include <string>

#include "platform/types.h"

namespace tz::platform::posix {

struct FileToWrite {
  std::string path;  // native
  std::string bytes;
  unsigned mode;  // permission bits before the umask
};

// Replaces `first` and `second` whole. Each is written to a temporary file beside its name and
// renamed over it only when both are complete and neither name is held by a folder or by a
// read-only file. A failure leaves both old files as they were and no temporary file behind.
// S_OK, or the failure's HRESULT (path not found, access denied, E_FAIL).
HRESULT WriteFilePair(const FileToWrite& first, const FileToWrite& second);

}  // namespace tz::platform::posix
