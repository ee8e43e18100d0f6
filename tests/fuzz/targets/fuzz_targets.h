// The fuzz targets: each feeds one input through one of the program's readers and checks what
// must hold for any input. The libFuzzer programs (fuzz_main.cpp) and the unit test that replays
// the saved inputs (tests/unit/posix/fuzz_regression_test.cpp) run the same targets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tz::fuzz {

class Target {
 public:
  virtual ~Target() = default;
  // Runs one input; returns what went wrong, empty when every check held. Memory errors and
  // undefined behaviour are the sanitizers' to report.
  virtual std::string Run(std::string_view input) = 0;
};

// Runs `check` in the UTF-8 and then the CP932 code page (its argument: whether UTF-8), stops at
// the first failure and gives the code page back; returns the failure, empty when none.
std::string InEachCodePage(const std::function<std::string(bool utf8)>& check);

// The names of the targets; each has its seed corpus in tests/fuzz/corpus/NAME and the inputs
// that once failed in tests/fuzz/regressions/NAME.
std::vector<std::string> TargetNames();
// The target of that name, set up to run; null for an unknown name.
std::unique_ptr<Target> MakeTarget(std::string_view name);

}  // namespace tz::fuzz
