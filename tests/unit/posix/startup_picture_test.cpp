// The picture a start restores first, named before any window exists.
#include "core/startup_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/frame_data_format.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

// Each test runs on its own fixture object, so it starts with an empty folder that stands in for
// the program's folder and shares no files with another test.
class StartupPictureTest : public ::testing::Test {
 protected:
  ~StartupPictureTest() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps "\r\n" as the two bytes given. The unnamed stream closes at the end of its
  // statement, so the file is complete before its path is returned.
  Text Write(const std::string& name, std::string_view bytes) const {
    std::ofstream((dir_ / name).string(), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    return text::FromUtf8((dir_ / name).string());
  }
  // The file name is fixed: a second call in one test overwrites the first file unless that one
  // was renamed in between.
  Text DataFileFor(const Text& picture, int left = 0, int top = 0) const {
    FrameRecord record{.picture_path = picture,
                       .left = left,
                       .top = top,
                       .width = 2,
                       .height = 2,
                       .display_mode = u"2",
                       .colour = 0};
    return Write("frame.tzd", FrameDataBytes(record));
  }

  // Must stay declared before app_path_, whose initialiser reads it.
  std::filesystem::path dir_ = MakeTempFolder("tazel-startup");
  Text app_path_ = text::FromUtf8(dir_.string());
};

TEST_F(StartupPictureTest, NamesThePictureOfTheDataFileInTheProgramsFolderAndItsCorner) {
  const Text picture = Write("a,b.bmp", "BM");
  DataFileFor(picture, 1500, -20);
  // The spaces around the argument are dropped and the bare name is looked up in the program's
  // folder. The comma in "a,b.bmp" must not split the path, although commas do separate the
  // geometry fields.
  const platform::StartupPicture named = StartupPictureOf(app_path_, u"  frame.tzd ");
  EXPECT_EQ(named.path, picture);
  EXPECT_EQ(named.corner, (platform::PixelPoint{1500, -20}));
  EXPECT_EQ(StartupPictureOf(app_path_ + platform::kPathSeparator, u"frame.tzd").path, picture)
      << "the folder is taken as Main keeps it, without its trailing separator";
  // A geometry the start refuses leaves the picture to the default frame, on the primary.
  Write("bad-geometry.tzd", text::ToUtf8(picture) + "\r\n100,50,abc,240\r\n2\r\n0\r\n");
  const platform::StartupPicture unplaced = StartupPictureOf(app_path_, u"bad-geometry.tzd");
  EXPECT_EQ(unplaced.path, picture);
  EXPECT_FALSE(unplaced.corner);
}

TEST_F(StartupPictureTest, NamesNoneWhereTheStartRestoresNoPicture) {
  const Text picture = Write("p.bmp", "BM");
  // A path line with no geometry after it is not enough to name a picture.
  Write("first-line-only.tzd", "/some/picture.bmp\r\n");
  DataFileFor(app_path_ + u"/gone.bmp");
  // The renaming keeps the file that points at a missing picture and frees frame.tzd for the good
  // one written next.
  std::filesystem::rename(dir_ / "frame.tzd", dir_ / "gone.tzd");
  DataFileFor(picture);
  // An exact copy of a good data file, so its name alone can be the reason that it names nothing.
  std::filesystem::copy(dir_ / "frame.tzd", dir_ / ".hidden.tzd");
  for (const char16_t* argument : {u"", u"   ", u"missing.tzd", u"first-line-only.tzd", u"gone.tzd",
                                   u".hidden.tzd", u"\"frame.tzd\""}) {
    EXPECT_EQ(StartupPictureOf(app_path_, argument).path, u"") << text::ToUtf8(argument);
  }
}

}  // namespace
}  // namespace tz::testing
