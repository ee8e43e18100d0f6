// The automatic names of frame data files, proposed from the files in a real folder.
#include "core/data_file_numbering.h"

#include <gtest/gtest.h>
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/text.h"

namespace tz::testing {
namespace {

class NumberingTest : public ::testing::Test {
 protected:
  NumberingTest() { folder_ = MakeTempFolder("tazel-numbering"); }
  ~NumberingTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A fresh folder holding empty files of the given names.
  Text FolderWith(const std::vector<std::string>& names) {
    const std::filesystem::path folder = folder_ / std::to_string(++folders_);
    std::filesystem::create_directory(folder);
    for (const std::string& name : names) std::ofstream(folder / name).put('x');
    return text::FromUtf8(folder.string());
  }

  std::filesystem::path folder_;
  int folders_ = 0;
};

TEST_F(NumberingTest, ProposesOneAboveTheLargestNumber) {
  const struct {
    std::vector<std::string> files;
    const char16_t* proposal;
  } cases[] = {
      {{}, u"TData01.tzd"},
      {{"TData01.tzd", "TData03.tzd"}, u"TData04.tzd"},  // gaps are not filled
      {{"tdata07.TZD"}, u"TData08.tzd"},                 // case does not matter
      {{"TData5.tzd"}, u"TData01.tzd"},                  // "a5" reads as 0
      {{"TData5.tzd", "TData02.tzd"}, u"TData03.tzd"},
      {{"TData98.tzd", "TData99.tzd"}, u"TData100.tzd"},
      {{"TData99.tzd", "TData100.tzd"}, u"TData100.tzd"},  // "00" reads as 0
      {{"TData100.tzd"}, u"TData01.tzd"},
      {{"TData 7.tzd"}, u"TData08.tzd"},  // blanks are ignored
      {{"TData.6.tzd"}, u"TData02.tzd"},  // 0.6 rounds to 1
      {{"TData.5.tzd"}, u"TData01.tzd"},  // 0.5 rounds to 0, halves to even
      {{"TData-5.tzd"}, u"TData-04.tzd"},
      {{"TData.tzd"}, u"TData01.tzd"},
      {{"TData12.tzd.bak", "Data13.tzd", "XTData14.tzd", "TData15.txt"}, u"TData01.tzd"},
      {{".TData50.tzd", "TData02.tzd"}, u"TData03.tzd"},  // hidden files are not listed
  };
  for (const auto& c : cases) {
    std::string listed;
    for (const std::string& file : c.files) listed += file + " ";
    EXPECT_EQ(ProposeDataFileName(FolderWith(c.files)), c.proposal) << listed;
  }
}

TEST_F(NumberingTest, FoldersAreNotCounted) {
  const Text folder = FolderWith({"TData02.tzd"});
  std::filesystem::create_directory(text::ToUtf8(folder) + "/TData40.tzd");
  EXPECT_EQ(ProposeDataFileName(folder), u"TData03.tzd");
}

// The first name's value is the starting largest whatever the order the system lists them in.
TEST(NextDataFileNameTest, LargestOfAnyOrder) {
  EXPECT_EQ(NextDataFileName({u"TData-9.tzd", u"TData-3.tzd"}), u"TData-02.tzd");
  EXPECT_EQ(NextDataFileName({u"TData-3.tzd", u"TData-9.tzd"}), u"TData-02.tzd");
  EXPECT_EQ(NextDataFileName({u"TData10.tzd", u"TData02.tzd", u"TData31.tzd"}), u"TData32.tzd");
}

}  // namespace
}  // namespace tz::testing
