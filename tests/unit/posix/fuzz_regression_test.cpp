// Every seed and every saved input that once failed a fuzz target, fed again through the same
// target (tests/fuzz/targets), so that a fixed fault stays fixed; under build-asan the
// sanitizers watch them too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/targets/fuzz_targets.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FuzzInputsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzInputsTest, SavedInputsPass) {
  const std::unique_ptr<fuzz::Target> target = fuzz::MakeTarget(GetParam());
  ASSERT_TRUE(target);
  const fs::path root = TAZEL_FUZZ_DIR;
  int inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = root / kind / GetParam();
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      ++inputs;
      EXPECT_EQ(target->Run(ReadBytes(entry.path())), "") << entry.path();
    }
  }
  EXPECT_GT(inputs, 0) << "no seed corpus for " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputsTest, ::testing::ValuesIn(fuzz::TargetNames()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace tz::testing
