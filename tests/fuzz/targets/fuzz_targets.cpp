/*
 * Maps target names to the functions that build them, and runs a check under both code pages. The
 * factories are defined with their targets and only declared here, so a new target needs a
 * declaration as well as a table entry.
 */
#include "tests/fuzz/targets/fuzz_targets.h"

#include "platform/text.h"

namespace tz::fuzz {

std::string InEachCodePage(const std::function<std::string(bool utf8)>& check) {
  const std::string saved_page = text::CodePage();
  std::string failure;
  for (const char* page : {"UTF-8", "CP932"}) {
    text::SetCodePage(page);
    // Comparing with a string_view compares the characters, not two pointers.
    failure = check(page == std::string_view("UTF-8"));
    // Leaves the loop rather than the function, so the saved code page is restored after a failure
    // too.
    if (!failure.empty()) break;
  }
  text::SetCodePage(saved_page);
  return failure;
}

std::unique_ptr<Target> MakeFrameDataReader();
std::unique_ptr<Target> MakeFrameDataCommand();
std::unique_ptr<Target> MakeLinkFile();
std::unique_ptr<Target> MakeBmp();
std::unique_ptr<Target> MakeWmf();
std::unique_ptr<Target> MakePicture();

namespace {

struct Entry {
  const char* name;
  std::unique_ptr<Target> (*make)();
};

constexpr Entry kTargets[] = {
    {"frame_data", MakeFrameDataReader},
    {"frame_data_load", MakeFrameDataCommand},
    {"lnk", MakeLinkFile},
    {"bmp", MakeBmp},
    {"wmf", MakeWmf},
    {"picture", MakePicture},
};

}  // namespace

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const Entry& entry : kTargets) names.emplace_back(entry.name);
  return names;
}

// An unknown name gives null, which the caller has to check.
std::unique_ptr<Target> MakeTarget(std::string_view name) {
  for (const Entry& entry : kTargets) {
    if (name == entry.name) return entry.make();
  }
  return nullptr;
}

}  // namespace tz::fuzz
