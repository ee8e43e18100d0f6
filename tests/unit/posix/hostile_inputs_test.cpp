// Hostile files through the real commands on the fake backend (LoadFrameData, LoadPictureFile):
// each ends in the program's own message, the frame still works afterwards, and a watchdog turns
// a hang into a failure.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "core/frame_data.h"
#include "core/picture_loading.h"
#include "fixture.h"
#include "picture_files.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "watchdog.h"

namespace tz::testing {
namespace {

using namespace std::literals;

// Compared for equality with the whole message box, so a change to the program's wording has to be
// made here too.
const Text kInvalid = u"データファイルが不正です。";
const Text kMissing = u"ファイルがありません。";
const Text kUndecodable = u"絵を読込めませんでした。";

// Lowest byte first, whatever the byte order of the machine: 100000 is 0x000186A0 and comes out as
// A0 86 01 00.
std::string Le32(std::uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// Starts the program with a small picture, p.bmp, at hand and gives the tests helpers that write
// files into its temporary folder. Both tests follow one pattern: load something hostile under a
// watchdog, compare the message boxes, then load a good file and check the frame it gives.
class HostileInputsTest : public ProgramTest {
 protected:
  void SetUp() override {
    Start();
    picture_ = WritePicture("p.bmp", 40, 30);
  }
  // The code page is set outside the fixture, so it is put back here too, in case a test leaves
  // its loop before doing so.
  void TearDown() override { text::SetCodePage(saved_page_); }

  std::string PathOf(const std::string& name) const { return (temp_dir_ / name).string(); }
  std::string Write(const std::string& name, std::string_view bytes) const {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before its path is returned. Truncating matters because cases reuse a name: a short file
    // must not keep the tail of a longer one. Binary mode keeps CR LF and NUL bytes as given.
    std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::ssize(bytes));
    return PathOf(name);
  }
  // A file that starts with `head` and is `size` bytes long, holes after that.
  std::string Sparse(const std::string& name, std::string_view head, std::uintmax_t size) const {
    const std::string path = Write(name, head);
    // Growing a file this way fills it with zeros without writing them, which keeps a 2 GB case
    // quick. A size shorter than the head would cut the head off.
    std::filesystem::resize_file(path, size);
    return path;
  }
  std::string WritePicture(const std::string& name, int width, int height) const {
    return Write(name, BmpFile(Pattern(width, height, {0x336699}), {.bits = 1}));
  }
  // A data file for the picture "p.bmp" with these lines 2 to 4.
  std::string DataFile(std::string_view geometry, std::string_view mode, std::string_view colour) {
    return picture_ + "\r\n" + std::string(geometry) + "\r\n" + std::string(mode) + "\r\n" +
           std::string(colour) + "\r\n";
  }
  // A FIFO, a symlink loop and a folder in the program's folder.
  void MakeSpecialFiles() const {
    // Nothing ever opens the FIFO for writing, so a plain blocking open for reading would wait
    // forever; that is the kind of hang the watchdog is for.
    mkfifo(PathOf("fifo").c_str(), 0600);
    // A symlink may name a target that does not exist yet, so the first link can be made before
    // the second closes the loop.
    symlink(PathOf("loop-b").c_str(), PathOf("loop-a").c_str());
    symlink(PathOf("loop-a").c_str(), PathOf("loop-b").c_str());
    std::filesystem::create_directory(PathOf("folder"));
  }

  // The frame still takes a good file after a hostile one.
  void ExpectFrameStillWorks() {
    // Drops the box of the hostile load, so that the check for no boxes below sees the good load
    // alone.
    fake_.message_boxes.clear();
    // Left 7, mode 1 and colour 255 differ from the 1, 2 and 0 used in the hostile files, so
    // values left over from one of those would fail the checks below.
    Write("good.tzd", DataFile("7,8,40,30", "1", "255"));
    DataFilePath = text::FromUtf8(PathOf("good.tzd"));
    EXPECT_TRUE(LoadFrameData(0));
    EXPECT_TRUE(fake_.message_boxes.empty());
    EXPECT_EQ(Pixels(Frame().Left()), 7);
    // The client area is 24 pixels wider than the width in the file: 40 + 24 = 64.
    EXPECT_EQ(ClientWidthPixels(), 64);
    EXPECT_EQ(Frame().Pic_Back(0).BackColor(), 255);
    EXPECT_TRUE(Frame().SPop_2(1).Checked());
    EXPECT_TRUE(Frame().Visible());
  }

  std::string picture_;
  // Read when the fixture is constructed, before SetUp starts the program or a test changes the
  // page.
  const std::string saved_page_ = text::CodePage();
};

TEST_F(HostileInputsTest, DataFilesEndInTheProgramsOwnMessage) {
  MakeSpecialFiles();
  // A fixed seed gives the same junk on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  std::string junk(4096, '\0');
  for (char& byte : junk) byte = static_cast<char>(random());
  // A number of 400 sevens is far above the largest double, about 1.8e308. The 399 zeros are put
  // before a 5, so that text is just as long but its value is simply 5 and it must be accepted.
  // The tiny number is 1e-398, also 400 characters long.
  const std::string digits(400, '7');
  const std::string zeros(399, '0');
  const std::string tiny = "0." + std::string(397, '0') + "1";
  const struct {
    const char* what;
    std::function<std::string()> make;            // the data file's path
    std::optional<fake::MessageBoxCall> message;  // none: the file restores the frame
    const char* code_page = "UTF-8";
  } cases[] = {
      {"empty file", [&] { return Write("x.tzd", ""); }, {{kInvalid, 4112, u"The Tazel"}}},
      {"binary junk", [&] { return Write("x.tzd", junk); }, {{kInvalid, 4112, u"The Tazel"}}},
      {"a first line of 50 MB",
       [&] { return Write("x.tzd", std::string(50 << 20, 'x') + "\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"NUL bytes only",
       [&] { return Write("x.tzd", std::string(1000, '\0')); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"NUL bytes in the path",
       [&] { return Write("x.tzd", picture_ + "\0\0"s + DataFile("1,2,3,4", "2", "0")); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"NUL bytes in the numbers",
       [&] { return Write("x.tzd", DataFile("1,2\0,3,4"s, "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"invalid UTF-8 in the path",
       [&] { return Write("x.tzd", picture_ + "\xC0\xAF\xFF\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"invalid code page 932 bytes in the path",
       [&] { return Write("x.tzd", picture_ + "\x81\x7F\xA0\xFD\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}},
       "CP932"},
      {"invalid code page 932 bytes in a number",
       [&] { return Write("x.tzd", DataFile("1,\x82,3,4", "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}},
       "CP932"},
      {"a left of 400 digits",
       [&] { return Write("x.tzd", DataFile(digits + ",2,3,4", "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a colour of 400 digits",
       [&] { return Write("x.tzd", DataFile("1,2,3,4", "2", digits)); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a width of 400 digits with leading zeros",
       [&] { return Write("x.tzd", DataFile("1,2," + zeros + "5,4", "2", "0")); }, std::nullopt},
      // Below the smallest double: the reader takes it for no number.
      {"a width of 400 digits too small for a double",
       [&] { return Write("x.tzd", DataFile("1,2," + tiny + ",4", "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}}},
      // A negative size is the smallest frame; sizes no window system makes are refused, and a
      // window of gigabytes is shrunk to the screen before it is made.
      {"a negative width", [&] { return Write("x.tzd", DataFile("1,2,-5,4", "2", "0")); },
       std::nullopt},
      {"a negative height", [&] { return Write("x.tzd", DataFile("1,2,3,-1e9", "2", "0")); },
       std::nullopt},
      {"a huge width",
       [&] { return Write("x.tzd", DataFile("1,2,2147483647,4", "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a width of 32768",
       [&] { return Write("x.tzd", DataFile("1,2,32768,4", "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a size of 32767 x 32767",
       [&] { return Write("x.tzd", DataFile("1,2,32767,32767", "2", "0")); }, std::nullopt},
      {"a huge left",
       [&] { return Write("x.tzd", DataFile("-1e300,2,3,4", "2", "0")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a colour of -1",
       [&] { return Write("x.tzd", DataFile("1,2,3,4", "2", "-1")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a colour of 2^32",
       [&] { return Write("x.tzd", DataFile("1,2,3,4", "2", "4294967296")); },
       {{kInvalid, 16, u"The Tazel"}}},
      {"a picture path naming a folder",
       [&] { return Write("x.tzd", PathOf("folder") + "\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"a picture path naming /dev/zero",
       [&] { return Write("x.tzd", "/dev/zero\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"a picture path naming a FIFO",
       [&] { return Write("x.tzd", PathOf("fifo") + "\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"a picture path naming a symlink loop",
       [&] { return Write("x.tzd", PathOf("loop-a") + "\r\n1,2,3,4\r\n2\r\n0\r\n"); },
       {{kInvalid, 4112, u"The Tazel"}}},
      {"the data file is /dev/zero", [] { return "/dev/zero"s; }, {{kMissing, 4112, u"The Tazel"}}},
      {"the data file is a FIFO", [&] { return PathOf("fifo"); }, {{kMissing, 4112, u"The Tazel"}}},
      {"the data file is a symlink loop",
       [&] { return PathOf("loop-a"); },
       {{kMissing, 4112, u"The Tazel"}}},
      {"the data file is a folder",
       [&] { return PathOf("folder"); },
       {{kMissing, 4112, u"The Tazel"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to be in place before the load, since the CP932 cases depend on how the file's bytes are
    // decoded.
    text::SetCodePage(c.code_page);
    DataFilePath = text::FromUtf8(c.make());
    fake_.message_boxes.clear();
    {
      // The block limits the watchdog to the load itself; making the file, 50 MB in one case, is
      // already done.
      const Watchdog watchdog(c.what);
      // The load must return true exactly when the case expects no message.
      EXPECT_EQ(LoadFrameData(0), !c.message);
    }
    std::vector<fake::MessageBoxCall> expected;
    // The whole list is compared, so a second box fails the case just as a missing one does.
    if (c.message) expected.push_back(*c.message);
    EXPECT_EQ(fake_.message_boxes, expected);
    // The good file is read under the original page, not the one this case chose.
    text::SetCodePage(saved_page_);
    ExpectFrameStillWorks();
  }
}

// Pictures chosen from the menu: the frame keeps its picture and size and takes a good one next.
TEST_F(HostileInputsTest, PicturesEndInTheProgramsOwnMessage) {
  MakeSpecialFiles();
  const std::string bmp = BmpFile(Pattern(40, 30, {0x123456, 0x654321}), {.bits = 24});
  std::string huge_bmp = BmpFile(Pattern(1, 1, {0x123456}), {.bits = 24});
  // In a BMP file the width is stored at offset 18 and the height at offset 22, four bytes each.
  // The file stays as small as a 1 x 1 bitmap but now declares 100000 x 100000, which at 24 bits a
  // pixel would be 30 GB.
  huge_bmp.replace(18, 8, Le32(100000) + Le32(100000));
  const std::string jpeg = JpegFile(Pattern(64, 48, {0x123456, 0x654321}), {});
  std::mt19937 random(99);
  std::string junk(4096, '\0');
  for (char& byte : junk) byte = static_cast<char>(random());
  // The expected message is kMissing where the path names something other than a regular file, and
  // kUndecodable where the file is there but gives no picture.
  struct Case {
    const char* what;
    std::string path;
    Text message;
  };
  std::vector<Case> cases = {
      {"an empty file", Write("x.bmp", ""), kUndecodable},
      {"binary junk", Write("x.bmp", junk), kUndecodable},
      {"a tiny bitmap declaring 100000 x 100000", Write("x.bmp", huge_bmp), kUndecodable},
      {"a tiny RLE bitmap declaring 100000 x 100000",
       Write("x.bmp", RleBmpFile(8, 100000, 100000, {0}, std::string("\0\1", 2))), kUndecodable},
      // Its shrinking alone would take gigabytes.
      {"a 50-byte RLE bitmap of 67,108,864 x 1",
       Write("x.bmp", RleBmpFile(8, 67108864, 1, {0}, std::string("\0\1", 2))), kUndecodable},
      // Refused by its size, before it is read.
      {"a sparse file of 2 GB", Sparse("sparse.bmp", "BM", std::uintmax_t{2} << 30), kUndecodable},
      {"a truncated bitmap", Write("x.bmp", bmp.substr(0, bmp.size() / 2)), kUndecodable},
      {"a bitmap of its headers alone", Write("x.bmp", bmp.substr(0, 54)), kUndecodable},
      {"a folder", PathOf("folder"), kMissing},
      {"/dev/zero", "/dev/zero", kMissing},
      {"a FIFO", PathOf("fifo"), kMissing},
      {"a symlink loop", PathOf("loop-a"), kMissing},
  };
  if (pictures::JpegDecoding()) {
    // Cut a byte into its image data, before its first row of blocks is whole.
    const std::size_t scan = jpeg.find("\xFF\xDA");
    // The two bytes after the FF DA marker hold the segment's length, high byte first, counting
    // themselves but not the marker. With 00 0C the image data starts at scan + 14, and the cut
    // below keeps one byte of it. The casts stop bytes from 0x80 up turning negative where char is
    // signed.
    const std::size_t data = scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8) +
                             static_cast<unsigned char>(jpeg[scan + 3]);
    cases.push_back({"a JPEG cut before its first row", Write("t.jpg", jpeg.substr(0, data + 1)),
                     kUndecodable});
    cases.push_back(
        {"a JPEG of its headers alone", Write("h.jpg", jpeg.substr(0, 200)), kUndecodable});
  }
  // Loaded anew before each case, so there is a known picture for the failed load to leave alone.
  // Its 50 x 40 differs from next.bmp's 60 x 20, so the size checks at the end cannot pass on the
  // old picture.
  const std::string shown = WritePicture("shown.bmp", 50, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The path is queued as the file dialog's answer before LoadPictureFile is called.
    fake_.dialogs.files.push_back(text::FromUtf8(shown));
    LoadPictureFile();
    // Picture and size are noted after the good load and before the hostile one. The sizes are
    // compared exactly, as a refused picture must not resize the frame at all.
    const platform::PictureRef picture = Frame().Img_Pic.Picture();
    const float width = Frame().Width(), height = Frame().Height();
    fake_.message_boxes.clear();
    fake_.dialogs.files.push_back(text::FromUtf8(c.path));
    {
      const Watchdog watchdog(c.what);
      LoadPictureFile();
    }
    EXPECT_EQ(fake_.message_boxes,
              (std::vector<fake::MessageBoxCall>{{c.message, 4112, u"The Tazel"}}));
    EXPECT_EQ(Frame().Img_Pic.Picture(), picture);
    EXPECT_EQ(Frame().Width(), width);
    EXPECT_EQ(Frame().Height(), height);
    // A load that fails must still give the mouse pointer back.
    EXPECT_EQ(platform::App().MousePointer(), platform::vbDefault);

    fake_.message_boxes.clear();
    fake_.dialogs.files.push_back(text::FromUtf8(WritePicture("next.bmp", 60, 20)));
    LoadPictureFile();
    EXPECT_TRUE(fake_.message_boxes.empty());
    // The same 24 pixels are added in both directions: 60 + 24 = 84 and 20 + 24 = 44.
    EXPECT_EQ(ClientWidthPixels(), 84);
    EXPECT_EQ(ClientHeightPixels(), 44);
  }
}

}  // namespace
}  // namespace tz::testing
