// The shell link class: writes and reads shortcut files through the platform's shell link
// object, and finds the special folders. It keeps no data; every method creates its own link
// object and releases it before it returns.
#pragma once

#include <cstdint>

#include "platform/text.h"
#include "platform/types.h"

namespace tz {

class cShellLink {
 public:
  // True when the link file `LnkFile` has been written with the given fields. An empty
  // `IconFile` leaves the icon to the target.
  bool CreateShellLink(const Text& LnkFile, const Text& ExeFile, const Text& WorkDir,
                       const Text& ExeArgs, const Text& IconFile, const std::int32_t& IconIdx,
                       const std::int32_t& ShowCmd);
  // True when the link file has been read; each text is what the link holds, at most 254 bytes
  // of the code page.
  bool GetShellLinkInfo(const Text& LnkFile, Text& ExeFile, Text& WorkDir, Text& ExeArgs,
                        Text& IconFile, std::int32_t& IconIdx, std::int32_t& ShowCmd);
  // True when the special folder `Id` (a CSIDL value) has a file-system path; `sfPath` takes it
  // when it is not empty and keeps its value otherwise.
  bool GetSystemFolderPath(HWND hWnd, std::int16_t Id, Text& sfPath);
};

}  // namespace tz
