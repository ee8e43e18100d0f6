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

// The last part of `path`, after its last separator.
inline Text FileNameOf(const Text& path) {
  const std::size_t separator = path.rfind(kPathSeparator);
  return separator == Text::npos ? path : path.substr(separator + 1);
}

// True when `path` names its file from the root of the file system: "/..." here; on Windows a
// drive's "X:\..." or a share's "\\server\...".
inline bool IsAbsolutePath(const Text& path) {
#ifdef _WIN32
  const auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
  return path.size() >= 3 && path[1] == u':' && separator(path[2]);
#else
  return !path.empty() && path.front() == kPathSeparator;
#endif
}

}  // namespace tz::platform
