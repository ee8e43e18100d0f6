/*
 * Keeps printed messages in a static set; a repeat fails to insert and returns.
 */
#include "platform/qt/qt_log.h"

#include <cstdio>
#include <set>

namespace tz::qt {

void LogOnce(const std::string& message) {
  static std::set<std::string> logged;
  if (!logged.insert(message).second) return;
  std::fprintf(stderr, "tazel: %s\n", message.c_str());
  std::fflush(stderr);
}

}  // namespace tz::qt
