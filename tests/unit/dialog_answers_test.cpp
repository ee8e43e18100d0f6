// The answer every backend's file dialog writes into its record, and the buffer writer behind it.
#include "platform/dialog_answers.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tz::testing {
namespace {

using namespace std::string_literals;

// Checks how a chosen path is written into a file dialog record: the path and title with their
// NULs, the byte offsets of name and extension, and the change of current folder. WriteBuffer is
// tested alone first, since a value that does not fit must leave its buffer untouched. The record
// tests then call AnswerFileDialog with real paths under the test's temporary folder.
TEST(WriteBufferTest, WritesValueAndNulKeepingTheRestOrNothingWhenTooLong) {
  std::string buffer = "abcdef";
  EXPECT_TRUE(platform::WriteBuffer(buffer, 6, "xy"));
  EXPECT_EQ(buffer, "xy\0def"s);
  EXPECT_FALSE(platform::WriteBuffer(buffer, 6, "123456")) << "no room for the NUL";
  EXPECT_EQ(buffer, "xy\0def"s);
  std::string empty;
  EXPECT_TRUE(platform::WriteBuffer(empty, 4, "abc"));
  EXPECT_EQ(empty, "abc\0"s) << "a short buffer grows up to its size";
}

class AnswerFileDialogTest : public ProgramTest {
 protected:
  // The buffers are filled with blanks, so any NUL found later was written by the call under test.
  platform::OPENFILENAME Record(DWORD max_file = 256, DWORD max_title = 256) {
    platform::OPENFILENAME ofn;
    ofn.lpstrFile = std::string(max_file, ' ');
    ofn.nMaxFile = max_file;
    ofn.lpstrFileTitle = std::string(max_title, ' ');
    ofn.nMaxFileTitle = max_title;
    return ofn;
  }
  Text Temp() { return text::FromUtf8(temp_dir_.string()); }
};

TEST_F(AnswerFileDialogTest, OffsetsCountTheNamesBytesInEveryCodePage) {
  text::SetCodePage("CP932");
  // The folder's own name has a dot, so an extension searched for in the whole path would be wrong
  // for README, which must give 0.
  const Text folder = platform::JoinPath(Temp(), u"写真.d");
  for (const Text name : {u"桜.bmp", u"README", u".tzd"}) {
    const Text path = platform::JoinPath(folder, name);
    platform::OPENFILENAME ofn = Record();
    ASSERT_EQ(platform::AnswerFileDialog(ofn, path), TRUE) << text::ToUtf8(path);
    // The 1 is for the separator. Offsets count encoded bytes: 桜 takes two in CP932, so the
    // extension of 桜.bmp starts at offset + 3.
    const std::size_t offset = text::ToFileName(folder).size() + 1;
    const std::size_t dot = name.rfind(u'.');
    EXPECT_EQ(ofn.lpstrFile.substr(0, ofn.lpstrFile.find('\0')), text::ToFileName(path));
    EXPECT_EQ(ofn.lpstrFileTitle.substr(0, ofn.lpstrFileTitle.find('\0')), text::ToFileName(name));
    EXPECT_EQ(ofn.nFileOffset, offset);
    EXPECT_EQ(ofn.nFileExtension,
              dot == Text::npos ? 0 : offset + text::ToFileName(name.substr(0, dot + 1)).size());
  }
  // The code page is shared by the whole test program, so it is set back for the tests that
  // follow.
  text::SetCodePage("UTF-8");
}

TEST_F(AnswerFileDialogTest, TheFilesFolderBecomesCurrentTheRootToo) {
  platform::OPENFILENAME ofn = Record();
  ASSERT_EQ(platform::AnswerFileDialog(ofn, platform::JoinPath(Temp(), u"a.bmp")), TRUE);
  EXPECT_EQ(platform::CurrentFolder(), Temp());

  const Text current = platform::CurrentFolder();
  // The root keeps its separator, so the name starts right at root.size(), with no 1 added.
  const Text root = current.substr(0, current.find(platform::kPathSeparator) + 1);
  ASSERT_EQ(platform::AnswerFileDialog(ofn, root + u"x.tzd"), TRUE);
  EXPECT_EQ(ofn.nFileOffset, root.size());
  EXPECT_EQ(ofn.nFileExtension, root.size() + 2);
  EXPECT_EQ(platform::CurrentFolder(), root);
}

TEST_F(AnswerFileDialogTest, APathOrNameTooLongFails) {
  const Text path = platform::JoinPath(Temp(), u"abc.bmp");
  platform::OPENFILENAME short_file = Record(static_cast<DWORD>(text::ToFileName(path).size()));
  EXPECT_EQ(platform::AnswerFileDialog(short_file, path), FALSE) << "no room for the NUL";
  EXPECT_EQ(short_file.lpstrFile.find('\0'), std::string::npos) << "nothing written";
  // abc.bmp has 7 bytes and needs 8 with its NUL.
  platform::OPENFILENAME short_title = Record(256, 7);
  EXPECT_EQ(platform::AnswerFileDialog(short_title, path), FALSE);
  platform::OPENFILENAME no_title = Record(256, 0);
  EXPECT_EQ(platform::AnswerFileDialog(no_title, path), TRUE) << "a record without a title";
}

}  // namespace
}  // namespace tz::testing
