// A new, empty folder for one test, removed by the caller.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tz::testing {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::random_device random;
  for (;;) {
    const auto path = std::filesystem::temp_directory_path() /
                      (prefix + "-" + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directory(path)) return path;
  }
}

}  // namespace tz::testing
