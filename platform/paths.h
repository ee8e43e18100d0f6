// How the system writes paths and names the program's own files.
#pragma once

#include "platform/text.h"

namespace tz::platform {

#ifdef _WIN32
constexpr char16_t kPathSeparator = u'\\';
inline const Text kProgramFileName = u"Tazel.exe";
#else
constexpr char16_t kPathSeparator = u'/';
inline const Text kProgramFileName = u"tazel";
#endif
inline const Text kHelpFileName = u"Tazel.hlp";

// `folder`, the separator and `name` joined.
inline Text JoinPath(const Text& folder, const Text& name) {
  return folder + kPathSeparator + name;
}

}  // namespace tz::platform
