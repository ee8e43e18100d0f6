// The .lnk file: read by the independent lnkinfo, its header bytes, the texts read back by
// GetShellLinkInfo and their cut, the code page, and files that are not well-formed links.
#include <fstream>

#include "platform/posix/lnk_file.h"
#include "platform/text.h"
#include "shortcut/cshelllink.h"
#include "shortcut_support.h"

namespace tz::testing {
namespace {

std::uint32_t Uint32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

class LinkFileTest : public ShortcutTest {
 protected:
  fs::path Write(const Text& args, const Text& icon = u"") {
    const fs::path lnk = temp_dir_ / "Frame.lnk";
    EXPECT_TRUE(cShellLink().CreateShellLink(T(lnk), AppDir + u"/tazel", AppDir, args, icon, 2, 5));
    return lnk;
  }
  // lnkinfo's report of `lnk`; skips the test when lnkinfo is missing.
  std::string Lnkinfo(const fs::path& lnk, const std::string& options = "") {
    if (!HasTool("lnkinfo")) return {};
    int status = 0;
    const auto out = Output("lnkinfo " + options + " " + ShellQuoted(lnk.string()), &status);
    EXPECT_EQ(status, 0) << out.value_or("");
    return out.value_or("");
  }
};

#define SKIP_WITHOUT(tool) \
  if (!HasTool(tool)) GTEST_SKIP() << tool " is not installed (scripts/setup installs it)"

TEST_F(LinkFileTest, LnkinfoReadsTheFields) {
  SKIP_WITHOUT("lnkinfo");
  for (const Text& args : {Text(u"TData01.tzd"), Text(u"my frame.tzd"), Text()}) {
    const std::string report = Lnkinfo(Write(args));
    const std::string app = text::ToUtf8(AppDir);
    EXPECT_NE(report.find("Local path\t\t\t: " + app + "/tazel\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Working directory\t\t: " + app + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Description\t\t\t: ShellLink Sample\n"), std::string::npos) << report;
    const std::string arguments = "Command line arguments\t\t: " + text::ToUtf8(args) + "\n";
    EXPECT_EQ(report.find(arguments) != std::string::npos, !args.empty()) << report;
    EXPECT_EQ(report.find("Icon location"), std::string::npos) << report;
  }
}

TEST_F(LinkFileTest, HeaderHoldsTheClassTheFlagsAndTheShowCommand) {
  const std::string bytes = ReadBytes(Write(u"TData01.tzd"));
  ASSERT_GE(bytes.size(), platform::lnk::kHeaderSize);
  EXPECT_EQ(Uint32At(bytes, 0), 0x4Cu);
  EXPECT_EQ(bytes.substr(4, 16), std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00"
                                             "\x00\x00\x00\x46",
                                             16));
  // Link information, description, working folder, arguments, Unicode; no ID list, no icon.
  EXPECT_EQ(Uint32At(bytes, platform::lnk::kLinkFlagsOffset), 0x2u | 0x4 | 0x10 | 0x20 | 0x80);
  EXPECT_EQ(Uint32At(bytes, platform::lnk::kShowCommandOffset), 5u);
  EXPECT_EQ(Uint32At(bytes, bytes.size() - 4), 0u) << "the extra data ends with its terminal block";
}

TEST_F(LinkFileTest, GetShellLinkInfoReadsTheFieldsBack) {
  const fs::path lnk = Write(u"TData01.tzd", u"/icons/frame.ico");
  Text exe, dir, args, icon;
  std::int32_t index = -1, show = -1;
  ASSERT_TRUE(cShellLink().GetShellLinkInfo(T(lnk), exe, dir, args, icon, index, show));
  EXPECT_EQ(exe, AppDir + u"/tazel");
  EXPECT_EQ(dir, AppDir);
  EXPECT_EQ(args, u"TData01.tzd");
  EXPECT_EQ(icon, u"/icons/frame.ico");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(show, 5);
}

// A text longer than the 255-byte buffer comes back as its first 254 bytes, cut before a
// character that would not fit whole.
// File names are cut at 254 bytes as the file system holds them, whole characters only.
TEST_F(LinkFileTest, LongTextsAreCutAt254BytesOfTheirFileName) {
  const std::string locale_page = text::CodePage();
  const Text kana(100, u'あ');
  for (const auto& [page, lead] : {std::pair{"UTF-8", u""}, {"CP932", u""}, {"CP932", u"a"}}) {
    text::SetCodePage(page);
    // Each kana takes as many bytes as a file name gives it (3 in UTF-8, 2 in code page 932).
    const std::size_t each = text::ToFileName(u"あ").size();
    const Text prefix = lead;
    const fs::path lnk = Write(prefix + kana);
    Text exe, dir, args, icon;
    std::int32_t index = 0, show = 0;
    EXPECT_TRUE(cShellLink().GetShellLinkInfo(T(lnk), exe, dir, args, icon, index, show));
    EXPECT_EQ(args, prefix + kana.substr(0, (254 - prefix.size()) / each)) << page;
  }
  text::SetCodePage("UTF-8");
  Text exe, dir, args, icon;
  std::int32_t index = 0, show = 0;
  EXPECT_TRUE(
      cShellLink().GetShellLinkInfo(T(Write(Text(300, u'a'))), exe, dir, args, icon, index, show));
  EXPECT_EQ(args, Text(254, u'a'));
  text::SetCodePage(locale_page);
}

// Surrogates that do not pair (two high ones in a row, a low one alone, a high one last) are
// each one character where a long text is cut, as its conversion as a whole has them: what
// comes back is the start of the whole text in the code page.
TEST_F(LinkFileTest, LongTextsWithUnpairedSurrogatesAreCutAtWholeCharacters) {
  const Text a(240, u'a');
  const Text high = u"\xD83D", low = u"\xDE00";
  for (const Text& text : {a + high + high + low + Text(30, u'b'), a + low + low + Text(30, u'b'),
                           a + Text(10, u'b') + high + high + low, Text(253, u'a') + high + low}) {
    // Written as the link's UTF-16 string data holds it, past the code page.
    platform::lnk::LinkFields fields;
    fields.target = AppDir + u"/tazel";
    fields.arguments = text;
    const fs::path lnk = temp_dir_ / "Frame.lnk";
    std::ofstream(lnk, std::ios::binary) << platform::lnk::Write(fields);
    Text exe, dir, args, icon;
    std::int32_t index = 0, show = 0;
    ASSERT_TRUE(cShellLink().GetShellLinkInfo(T(lnk), exe, dir, args, icon, index, show));
    const std::string cut = text::ToFileName(args), whole = text::ToFileName(text);
    EXPECT_LE(cut.size(), 254u);
    EXPECT_GE(cut.size(), 245u);
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << text::ToUtf8(args);
  }
}

// In code page 932 the target lies in the link information in that code page; the string data,
// in UTF-16, keeps the file names whole, also a character that the code page cannot hold.
TEST_F(LinkFileTest, TargetIsWrittenInTheCodePage) {
  SKIP_WITHOUT("lnkinfo");
  const std::string locale_page = text::CodePage();
  text::SetCodePage("CP932");
  const Text folder = AppDir + u"/額縁";
  fs::create_directories(temp_dir_ / text::ToFileName(u"額縁"));
  const fs::path lnk = temp_dir_ / "Frame.lnk";
  EXPECT_TRUE(
      cShellLink().CreateShellLink(T(lnk), folder + u"/tazel", folder, u"写真€.tzd", u"", 0, 5));
  const std::string bytes = ReadBytes(lnk);
  text::SetCodePage(locale_page);
  EXPECT_NE(bytes.find(text::ToAnsi(AppDir) + "/\x8A\x7A\x89\x8F/tazel"), std::string::npos);
  const std::string report = Lnkinfo(lnk, "-c windows-932");
  EXPECT_NE(report.find("Local path\t\t\t: " + text::ToUtf8(folder) + "/tazel\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Command line arguments\t\t: 写真€.tzd\n"), std::string::npos) << report;
}

TEST_F(LinkFileTest, FilesThatAreNotLinksAreRefused) {
  const std::string good = ReadBytes(Write(u"TData01.tzd", u"/icons/frame.ico"));
  const fs::path bad = temp_dir_ / "bad.lnk";
  Text exe, dir, args, icon;
  std::int32_t index = 0, show = 0;
  auto read = [&](const fs::path& path) {
    return cShellLink().GetShellLinkInfo(T(path), exe, dir, args, icon, index, show);
  };
  // Every cut before the terminal block leaves a part unfinished.
  for (std::size_t size = 0; size + 4 < good.size(); ++size) {
    WriteBytes(bad, good.substr(0, size));
    EXPECT_FALSE(read(bad)) << size << " bytes";
  }
  std::string wrong_class = good;
  wrong_class[4] = '\x02';
  std::string huge_count = good;
  const std::size_t description = platform::lnk::kHeaderSize + Uint32At(good, 0x4C);
  huge_count[description] = huge_count[description + 1] = '\xFF';
  for (const std::string& bytes : {wrong_class, huge_count}) {
    WriteBytes(bad, bytes);
    EXPECT_FALSE(read(bad));
  }
  EXPECT_FALSE(read(temp_dir_ / "missing.lnk"));
  EXPECT_FALSE(read(temp_dir_));
  EXPECT_FALSE(cShellLink().GetShellLinkInfo(u"", exe, dir, args, icon, index, show));
}

}  // namespace
}  // namespace tz::testing
