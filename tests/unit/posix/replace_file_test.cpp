// Replacing a file whole: through symbolic links, and never over what is not a regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string Content(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

Text T(const fs::path& path) {
  return text::FromUtf8(path.string());
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  ~ReplaceFileTest() override { fs::remove_all(folder_); }
  // GoogleTest builds a new fixture object for each test, so a test starts with an empty folder of
  // its own, which the destructor removes.
  fs::path folder_ = MakeTempFolder("tazel-replace");
};

TEST_F(ReplaceFileTest, ALinkKeepsPointingAtTheReplacedFile) {
  std::ofstream(folder_ / "real.tzd") << "old";
  fs::create_symlink(folder_ / "real.tzd", folder_ / "link.tzd");
  ASSERT_TRUE(platform::ReplaceFile(T(folder_ / "link.tzd"), "new"));
  // is_symlink looks at the link itself, so a new file put in the link's own place would fail here
  // even with the right content.
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.tzd"));
  EXPECT_EQ(Content(folder_ / "real.tzd"), "new");
}

TEST_F(ReplaceFileTest, WhatIsNotARegularFileIsNeverReplaced) {
  ASSERT_EQ(mkfifo((folder_ / "fifo.tzd").c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder.tzd");
  fs::create_symlink(folder_ / "fifo.tzd", folder_ / "to-fifo.tzd");
  for (const char* name : {"fifo.tzd", "folder.tzd", "to-fifo.tzd"}) {
    EXPECT_FALSE(platform::ReplaceFile(T(folder_ / name), "new")) << name;
  }
  EXPECT_TRUE(fs::is_fifo(folder_ / "fifo.tzd"));
  EXPECT_TRUE(fs::is_directory(folder_ / "folder.tzd"));
  // The three entries are the fifo, the folder and the link made above, so a leftover temporary
  // file would be a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3)
      << "no temporary file is left";
}

}  // namespace
}  // namespace tz::testing
