// The Qt backend's own reports: what the desktop did not do for the program, on stderr.
#pragma once

#include <string>

namespace tz::qt {

// Writes "tazel: message" to stderr the first time the message comes; repeats stay silent.
void LogOnce(const std::string& message);

}  // namespace tz::qt
