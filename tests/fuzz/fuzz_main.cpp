// One libFuzzer program per target; TAZEL_FUZZ_TARGET names it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/targets/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and kept for the whole run, so a target's state carries over from one
  // input to the next.
  static const std::unique_ptr<tz::fuzz::Target> target = tz::fuzz::MakeTarget(TAZEL_FUZZ_TARGET);
  if (!target) std::abort();
  const std::string failure =
      target->Run(std::string_view(reinterpret_cast<const char*>(data), size));
  // Aborting is what makes libFuzzer record the input as a crash.
  if (!failure.empty()) {
    std::fprintf(stderr, "fuzz target %s: %s\n", TAZEL_FUZZ_TARGET, failure.c_str());
    std::abort();
  }
  return 0;
}
