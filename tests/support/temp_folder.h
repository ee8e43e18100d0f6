// A new, empty folder for one test, removed by the caller: the one way the unit, backend and fuzz
// tests make their temporary folders, so that parallel runs never share one.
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
