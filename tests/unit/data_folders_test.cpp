// The system's side of the data folder, on Linux and on Windows: whether a folder can be
// written, making one with its parents, and the user's own folder for the program's data.
#include "platform/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;

Text T(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return text::FromUtf8(std::string(utf8.begin(), utf8.end()));
}

TEST(DataFoldersTest, FoldersAreMadeWithTheirParentsAndTriedForWriting) {
  const fs::path folder = MakeTempFolder("tazel-data-folders");
  const fs::path deep = folder / "a" / "b" / "tazel";
  EXPECT_TRUE(platform::MakeFolders(T(deep)));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(platform::MakeFolders(T(deep))) << "already there";
  EXPECT_TRUE(platform::FolderWritable(T(deep)));
  EXPECT_TRUE(fs::is_empty(deep)) << "trying leaves nothing behind";
  std::ofstream(folder / "file").put('x');
  EXPECT_FALSE(platform::MakeFolders(T(folder / "file" / "sub"))) << "a file in the way";
  EXPECT_FALSE(platform::FolderWritable(T(folder / "file")));
  EXPECT_FALSE(platform::FolderWritable(T(folder / "missing")));
  fs::remove_all(folder);
}

TEST(DataFoldersTest, TheUsersDataFolderIsTheProgramsOwnBelowTheUsersData) {
  const Text folder = platform::UserDataFolder();
  ASSERT_GT(folder.size(), 6u);
  EXPECT_TRUE(platform::IsAbsolutePath(folder)) << text::ToUtf8(folder);
#ifdef _WIN32
  EXPECT_EQ(platform::FileNameOf(folder), u"Tazel");
#else
  EXPECT_EQ(platform::FileNameOf(folder), u"tazel");
#endif
}

}  // namespace
}  // namespace tz::testing
