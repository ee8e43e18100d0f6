// Fuzz target of the link file reader: the bytes of a .lnk file, parsed, written again, and read
// back through the shell link object as the shortcut dialog reads a link.
#include <filesystem>
#include <fstream>

#include "platform/fake/fake_backend.h"
#include "platform/posix/lnk_file.h"
#include "platform/text.h"
#include "shortcut/cshelllink.h"
#include "tests/fuzz/targets/fuzz_targets.h"
#include "tests/support/temp_folder.h"

namespace tz::fuzz {

namespace {

using platform::lnk::LinkFields;

bool SameFields(const LinkFields& a, const LinkFields& b) {
  return a.target == b.target && a.description == b.description && a.working_dir == b.working_dir &&
         a.arguments == b.arguments && a.icon_location == b.icon_location &&
         a.icon_index == b.icon_index && a.show_command == b.show_command &&
         a.file_attributes == b.file_attributes && a.file_size == b.file_size &&
         a.creation_time == b.creation_time && a.access_time == b.access_time &&
         a.write_time == b.write_time;
}

// True when `part`, in the code page, is a start of `whole` in the code page and fits the
// 255-byte buffers of GetShellLinkInfo with their NUL.
bool IsCutOf(const Text& part, const Text& whole) {
  const std::string cut = text::ToAnsi(part);
  const std::string full = text::ToAnsi(whole);
  const std::string before_nul = full.substr(0, full.find('\0'));
  return cut.size() <= 254 && before_nul.compare(0, cut.size(), cut) == 0;
}

class LinkFile : public Target {
 public:
  LinkFile() { folder_ = testing::MakeTempFolder("tazel-fuzz"); }
  ~LinkFile() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Run(std::string_view input) override {
    std::ofstream(folder_ / "fuzz.lnk", std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    return InEachCodePage([&](bool utf8) { return RunInCodePage(input, utf8); });
  }

 private:
  std::string RunInCodePage(std::string_view input, bool utf8) {
    const std::optional<LinkFields> fields = platform::lnk::Read(input);
    Text exe, work, args, icon;
    std::int32_t icon_index = 0, show = 0;
    const bool read = cShellLink().GetShellLinkInfo(text::FromUtf8((folder_ / "fuzz.lnk").string()),
                                                    exe, work, args, icon, icon_index, show);
    if (read != fields.has_value()) return "the link object and the reader disagree";
    if (!fields) return {};
    if (!IsCutOf(exe, fields->target) || !IsCutOf(work, fields->working_dir) ||
        !IsCutOf(args, fields->arguments) || !IsCutOf(icon, fields->icon_location))
      return "a text read back is not the start of the link's text";
    if (icon_index != fields->icon_index || show != static_cast<std::int32_t>(fields->show_command))
      return "a number read back differs";
    // Only UTF-8 holds every character that a read gives.
    if (!utf8) return {};
    const std::optional<LinkFields> again = platform::lnk::Read(platform::lnk::Write(*fields));
    if (!again || !SameFields(*again, *fields)) return "a link written again reads back otherwise";
    return {};
  }

  fake::FakeBackend fake_;
  std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<Target> MakeLinkFile() {
  return std::make_unique<LinkFile>();
}

}  // namespace tz::fuzz
