// Saving the frame to a frame data file and restoring it, with real files in the program's
// folder, from the menu and from the command line.
#include "core/frame_data.h"
#include "core/picture_loading.h"

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "fixture.h"
#include "picture_files.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "window/display_mode.h"

namespace tz::testing {
namespace {

using namespace std::literals;

const Text kInvalid = u"データファイルが不正です。";
const Text kQuestion = u"現在の状態を保存します。\r\nよろしいですか？";
constexpr std::int32_t kNavy = 8388608;

std::string Repeat(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

class FrameDataTest : public ProgramTest {
 protected:
  void SetUp() override { Start(); }

  std::string PathOf(const std::string& name) const { return (temp_dir_ / name).string(); }
  Text TextPathOf(const std::string& name) const { return text::FromUtf8(PathOf(name)); }
  Text Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(PathOf(name), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    return TextPathOf(name);
  }
  std::string ReadBack(const std::string& name) const {
    std::ifstream file(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // A one-colour bitmap of the given size.
  Text WritePicture(const std::string& name, int width, int height) const {
    return Write(name, BmpFile(Pattern(width, height, {0xFFFFFF}), {.bits = 1}));
  }
  // Puts the frame at a pixel position with a picture area, a display mode and a colour.
  void Arrange(int left, int top, int width, int height, std::int16_t mode, std::int32_t colour) {
    Frame().Move(static_cast<float>(left * 15), static_cast<float>(top * 15),
                 static_cast<float>(BorderTwips + (width + 24) * 15),
                 static_cast<float>(BorderTwips + (height + 24) * 15));
    SetDisplayMode(mode);
    Frame().Pic_Back(0).SetBackColor(colour);
  }
  // Loads `name` from the program's folder without asking.
  bool Load(const std::string& name) {
    DataFilePath = TextPathOf(name);
    return LoadFrameData(0);
  }
  // Saves, answering the question with Yes and the save dialog with `chosen` (a cancel when
  // empty).
  void Save(std::optional<Text> chosen) {
    fake_.message_box_answers.push_back(platform::vbYes);
    fake_.dialogs.files.push_back(std::move(chosen));
    SaveFrameData();
  }
  // The file the last save dialog proposed.
  Text Proposal() const {
    const std::string& buffer = fake_.dialogs.save_dialogs.at(0).lpstrFile;
    return text::FromAnsi(buffer.substr(0, buffer.find('\0')));
  }
  std::vector<Text> Prompts() const {
    std::vector<Text> prompts;
    for (const fake::MessageBoxCall& call : fake_.message_boxes) prompts.push_back(call.prompt);
    return prompts;
  }
  int CheckedMode() {
    int mode = 0;
    for (int item = 1; item <= 3; ++item) {
      if (Frame().SPop_2(item).Checked()) mode = mode * 10 + item;
    }
    return mode;
  }
  std::string Bounds() {
    return std::to_string(Pixels(Frame().Left())) + "," + std::to_string(Pixels(Frame().Top())) +
           " " + std::to_string(ClientWidthPixels() - 24) + "x" +
           std::to_string(ClientHeightPixels() - 24);
  }
};

TEST_F(FrameDataTest, SavedFrameIsRestoredFromTheCommandLine) {
  const struct {
    int left, top, width, height;
    std::int16_t mode;
    std::int32_t colour;
  } cases[] = {
      {-20, -30, 320, 240, 1, 0x123456},  // partly off the left and top edges
      {100, 50, 5, 7, 3, 0},
      {1000, 700, 1200, 900, 2, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    std::filesystem::remove(PathOf("TData01.tzd"));
    Start();
    PicturePath = WritePicture("p.bmp", 32, 16);
    Arrange(c.left, c.top, c.width, c.height, c.mode, c.colour);
    fake_.dialogs.save_dialogs.clear();
    Save(TextPathOf("TData01.tzd"));
    EXPECT_EQ(Proposal(), TextPathOf("TData01.tzd"));
    EXPECT_EQ(Prompts(), std::vector<Text>{kQuestion});
    EXPECT_EQ(fake_.message_boxes.at(0).style, 4132);
    EXPECT_EQ(DataFileName, u"TData01.tzd");
    EXPECT_EQ(DataFilePath, TextPathOf("TData01.tzd"));

    fake_.message_boxes.clear();
    fake_.command_line = u" TData01.tzd ";
    Start();
    EXPECT_TRUE(fake_.message_boxes.empty());
    EXPECT_EQ(Bounds(), std::to_string(c.left) + "," + std::to_string(c.top) + " " +
                            std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(Frame().Left(), c.left * 15.0f);
    EXPECT_EQ(CheckedMode(), c.mode);
    EXPECT_EQ(Frame().Pic_Back(0).BackColor(), c.colour);
    EXPECT_EQ(PicturePath, TextPathOf("p.bmp"));
    ASSERT_TRUE(Frame().Img_Pic.Picture());
    EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), 32);
    EXPECT_TRUE(Frame().Visible());
    EXPECT_EQ(DataFileName, u"TData01.tzd");
    fake_.command_line.clear();
  }
}

TEST_F(FrameDataTest, SavedBytesInTheCodePage) {
  const std::string trailer_cp932 =
      "\r\n\r\n\r\n" + Repeat("\x81\x96", 22) + "\r\n\r\n" +
      "\x81@\x82\xB1\x82\xCC\x83t\x83@\x83"
      "C\x83\x8B\x82\xF0\x92\xBC\x90\xDA\x95\xCF\x8DX\x82"
      "\xB5\x82\xC8\x82\xA2\x82\xC5\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
      "B\r\n" +
      "\x81@\x90\xB3\x8F\xED\x82\xC9\x93\xAE\x82\xA9\x82\xC8\x82\xAD\x82\xC8\x82\xE9\x8F\xEA\x8D"
      "\x87\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
      "B\r\n" +
      "\r\n" + Repeat("\x81\x96", 22) + "\r\n";
  const std::string trailer_utf8 =
      "\r\n\r\n\r\n" + Repeat("\xEF\xBC\x8A", 22) + "\r\n\r\n" +
      "\xE3\x80\x80\xE3\x81\x93\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3"
      "\x82\x92\xE7\x9B\xB4\xE6\x8E\xA5\xE5\xA4\x89\xE6\x9B\xB4\xE3\x81\x97\xE3\x81\xAA\xE3\x81"
      "\x84\xE3\x81\xA7\xE3\x81\x8F\xE3\x81\xA0\xE3\x81\x95\xE3\x81\x84\xE3\x80\x82\r\n" +
      "\xE3\x80\x80\xE6\xAD\xA3\xE5\xB8\xB8\xE3\x81\xAB\xE5\x8B\x95\xE3\x81\x8B\xE3\x81\xAA\xE3"
      "\x81\x8F\xE3\x81\xAA\xE3\x82\x8B\xE5\xA0\xB4\xE5\x90\x88\xE3\x81\x8C\xE3\x81\x82\xE3\x82"
      "\x8A\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82\r\n" +
      "\r\n" + Repeat("\xEF\xBC\x8A", 22) + "\r\n";
  const struct {
    const char* code_page;
    std::string bytes;
  } cases[] = {
      {"CP932",
       "/home/user/\x8E\xCA\x90^/\x94L.jpg\r\n100,50,320,240\r\n2\r\n8388608\r\n" + trailer_cp932},
      {"UTF-8",
       "/home/user/\xE5\x86\x99\xE7\x9C\x9F/"
       "\xE7\x8C\xAB.jpg\r\n100,50,320,240\r\n2\r\n8388608\r\n" +
           trailer_utf8},
  };
  const std::string saved_code_page = text::CodePage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    text::SetCodePage(c.code_page);
    std::filesystem::remove(PathOf("TData01.tzd"));
    PicturePath = u"/home/user/写真/猫.jpg";
    Arrange(100, 50, 320, 240, 2, kNavy);
    Save(TextPathOf("TData01.tzd"));
    EXPECT_EQ(ReadBack("TData01.tzd"), c.bytes);

    // Read back in the same code page, the path comes back whole.
    ASSERT_FALSE(Load("TData01.tzd"));
    EXPECT_EQ(PicturePath, u"/home/user/写真/猫.jpg");
  }
  text::SetCodePage(saved_code_page);
}

// A picture's name is used as the file system holds it (UTF-8, or bytes that are not UTF-8),
// whatever the code page; the frame data file holds it in the code page, and a save whose
// picture path the code page cannot hold is refused, naming the character, before the question
// rather than written as another name.
TEST_F(FrameDataTest, PictureNamesAsOnDiskInEveryCodePage) {
  const struct {
    const char* code_page;
    std::string name;   // on disk
    std::string saved;  // the path line's name in the file; empty: the save is refused
    const char16_t* refusal = u"";
  } cases[] = {
      {"CP932", "\xE5\x86\x99\xE7\x9C\x9F.bmp", "\x8E\xCA\x90^.bmp"},  // 写真.bmp
      {"UTF-8", "caf\xE9.bmp", "caf\xE9.bmp"},
      // café.bmp: code page 932 has no é
      {"CP932", "caf\xC3\xA9\xF0\x9F\x98\x80.bmp", "", u"「é」(U+00E9)"},
      {"CP932", "\xF0\x9F\x98\x80.bmp", "", u"「😀」(U+1F600)"},
      {"CP932", "caf\xE9.bmp", "", u"バイト0xE9"},
  };
  const std::string saved_code_page = text::CodePage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page + (" " + c.name));
    text::SetCodePage(c.code_page);
    Start();
    std::filesystem::remove(PathOf("TData01.tzd"));
    Write(c.name, BmpFile(Pattern(8, 6, {0xFFFFFF}), {.bits = 1}));
    const Text picture = text::FromFileName(PathOf(c.name));
    fake_.dialogs.files.push_back(picture);
    LoadPictureFile();
    EXPECT_EQ(PicturePath, picture);
    EXPECT_EQ(ClientWidthPixels(), 8 + 24) << "the picture was not loaded";
    if (c.saved.empty()) {
      fake_.message_boxes.clear();
      fake_.dialogs.save_dialogs.clear();
      SaveFrameData();
      EXPECT_EQ(Prompts(),
                std::vector<Text>{u"データを保存できません。\r\n絵のパスの文字" + Text(c.refusal) +
                                  u"は、この環境の文字コードで書けません。"});
      EXPECT_TRUE(fake_.dialogs.save_dialogs.empty());
      EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), 8) << "the picture still shows";
      continue;
    }
    Save(TextPathOf("TData01.tzd"));
    const std::string bytes = ReadBack("TData01.tzd");
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), text::ToAnsi(TextPathOf("")) + c.saved);
    Start();
    EXPECT_TRUE(Load("TData01.tzd"));
    EXPECT_EQ(PicturePath, picture);
    EXPECT_EQ(ClientWidthPixels(), 8 + 24);
  }
  text::SetCodePage(saved_code_page);
}

// Line 2 of the file takes the window's edges toward zero and its picture area floored, so
// that a window between whole pixels is saved at the pixel it covers.
// At every scale a saved line 2 comes back as the same pixels, and saving again writes the same
// line, round after round: twips per pixel that are not whole (7.5 at 192 dpi) and a border
// of an odd number of pixels (whose twips are rounded) included.
TEST_F(FrameDataTest, RoundTripsAreExactAtEveryDpi) {
  const std::string picture = text::ToUtf8(WritePicture("p.bmp", 10, 10));
  for (const float twips_per_pixel : {15.0f, 12.0f, 10.0f, 7.5f}) {
    for (const int border : {8, 7}) {
      for (const char* line : {"100,50,320,240", "-21,-33,200,150", "1001,767,203,1"}) {
        SCOPED_TRACE(std::to_string(twips_per_pixel) + " " + std::to_string(border) + " " + line);
        fake_.twips_per_pixel_x = fake_.twips_per_pixel_y = twips_per_pixel;
        fake_.non_client_pixels = border;
        Start();
        Write("TData01.tzd", picture + "\r\n" + line + "\r\n2\r\n0\r\n");
        for (int round = 0; round < 4; ++round) {
          ASSERT_TRUE(Load("TData01.tzd"));
          EXPECT_EQ(std::lround(Frame().Left() / twips_per_pixel), std::stoi(line));
          Save(TextPathOf("TData01.tzd"));
          const std::string saved = ReadBack("TData01.tzd");
          EXPECT_EQ(saved.substr(saved.find("\r\n") + 2, std::strlen(line)), line);
        }
      }
    }
  }
}

TEST_F(FrameDataTest, SavedGeometryOfAWindowBetweenPixels) {
  PicturePath = u"/p.bmp";
  Frame().Move(-314.5f, 29.0f, static_cast<float>(BorderTwips + (100 + 24) * 15 + 14),
               static_cast<float>(BorderTwips + (50 + 24) * 15 + 1));
  Save(TextPathOf("TData01.tzd"));
  EXPECT_EQ(ReadBack("TData01.tzd").substr(0, 22), "/p.bmp\r\n-20,1,100,50\r\n");
}

TEST_F(FrameDataTest, SaveStopsWithoutAPictureOrAYes) {
  SaveFrameData();
  EXPECT_EQ(fake_.message_boxes,
            (std::vector<fake::MessageBoxCall>{{u"絵が読込まれていません。", 4112, u"The Tazel"}}));
  PicturePath = u"/p.bmp";
  fake_.message_box_answers.push_back(platform::vbNo);
  SaveFrameData();
  EXPECT_EQ(Prompts().back(), kQuestion);
  EXPECT_TRUE(fake_.dialogs.save_dialogs.empty());

  DataFilePath = u"/old/TData05.tzd";
  DataFileName = u"TData05.tzd";
  Save(std::nullopt);
  EXPECT_EQ(fake_.dialogs.save_dialogs.size(), 1u);
  EXPECT_TRUE(DataFilePath.empty()) << "a cancelled save drops the proposal";
  EXPECT_TRUE(DataFileName.empty());
  EXPECT_EQ(Prompts().size(), 3u);
  EXPECT_TRUE(std::filesystem::is_empty(temp_dir_));
}

TEST_F(FrameDataTest, ProposalLiesInTheProgramFolderAndAnyChoiceIsWritten) {
  PicturePath = u"/p.bmp";
  Write("TData07.tzd", "old");
  DataFilePath = u"/elsewhere/TData30.tzd";
  Save(TextPathOf("mine.tzd"));
  EXPECT_EQ(Proposal(), TextPathOf("TData08.tzd"));
  EXPECT_EQ(DataFileName, u"mine.tzd");
  EXPECT_EQ(DataFilePath, TextPathOf("mine.tzd"));
  EXPECT_EQ(ReadBack("mine.tzd").substr(0, 8), "/p.bmp\r\n");
  EXPECT_EQ(ReadBack("TData07.tzd"), "old");
}

// Once TData100.tzd exists it counts as 0, so with TData99.tzd present it is proposed again and
// accepting it replaces it without a further question.
TEST_F(FrameDataTest, AcceptingAnExistingProposalReplacesIt) {
  PicturePath = u"/p.bmp";
  Write("TData99.tzd", "99");
  Write("TData100.tzd", "old");
  Save(TextPathOf("TData100.tzd"));
  EXPECT_EQ(Proposal(), TextPathOf("TData100.tzd"));
  EXPECT_EQ(Prompts(), std::vector<Text>{kQuestion});
  EXPECT_EQ(ReadBack("TData100.tzd").substr(0, 8), "/p.bmp\r\n");
}

// Two frames offered the same free number: the one that confirms second is asked before it
// replaces the other's file, and writes nothing on No. A name that was taken when it was
// proposed, or one the user chose, is replaced without that question.
TEST_F(FrameDataTest, ProposalSavedMeanwhileByAnotherFrameIsReplacedOnlyOnYes) {
  const Text kRaced = u"TData01.tzdは既にあります。\r\n置き換えますか？";
  PicturePath = u"/p.bmp";
  const struct {
    const char* name;
    Text chosen;
    int answer;  // to the second question, when it comes
    bool asked;
    bool replaced;
  } cases[] = {
      {"proposal taken meanwhile, No", TextPathOf("TData01.tzd"), platform::vbNo, true, false},
      {"proposal taken meanwhile, Yes", TextPathOf("TData01.tzd"), platform::vbYes, true, true},
      {"a name chosen over it", TextPathOf("other.tzd"), platform::vbNo, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(PathOf("TData01.tzd"));
    Write("other.tzd", "other frame");
    fake_.message_boxes.clear();
    fake_.dialogs.while_open = [&] { Write("TData01.tzd", "other frame"); };
    fake_.message_box_answers = {platform::vbYes, c.answer};
    fake_.dialogs.files.push_back(c.chosen);
    SaveFrameData();
    fake_.dialogs.while_open = nullptr;
    const std::vector<Text> asked{kQuestion, kRaced}, not_asked{kQuestion};
    EXPECT_EQ(Prompts(), c.asked ? asked : not_asked);
    if (c.asked) {
      EXPECT_EQ(fake_.message_boxes.back().style, 4132);
    }
    const std::string name = c.chosen == TextPathOf("TData01.tzd") ? "TData01.tzd" : "other.tzd";
    EXPECT_EQ(ReadBack(name) != "other frame", c.replaced);
  }
}

// In a program folder deeper than the save dialog's buffer the proposal does not fit and the
// chosen path cannot be handed back: that failure is reported, a cancel is not.
TEST_F(FrameDataTest, SaveInAFolderDeeperThanTheDialogsBufferSaysSo) {
  PicturePath = u"/p.bmp";
  const std::filesystem::path deep = temp_dir_ / std::string(120, 'a') / std::string(120, 'b');
  std::filesystem::create_directories(deep);
  AppDir = DataDir = text::FromUtf8(deep.string());
  Save(text::FromUtf8((deep / "TData01.tzd").string()));
  EXPECT_EQ(Proposal(), Text()) << "the proposal does not fit";
  EXPECT_EQ(fake_.message_boxes.back(),
            (fake::MessageBoxCall{u"データの保存に失敗しました。", 4112, u"The Tazel"}));
  EXPECT_TRUE(std::filesystem::is_empty(deep));
  Save(std::nullopt);
  EXPECT_EQ(Prompts().back(), kQuestion) << "a cancel says nothing";
}

TEST_F(FrameDataTest, FailedWriteIsReported) {
  PicturePath = u"/p.bmp";
  std::filesystem::create_directory(PathOf("folder.tzd"));
  Write("file", "");
  for (const char* target : {"missing/TData01.tzd", "folder.tzd", "file/TData01.tzd"}) {
    SCOPED_TRACE(target);
    fake_.message_boxes.clear();
    Save(TextPathOf(target));
    EXPECT_EQ(fake_.message_boxes.back(),
              (fake::MessageBoxCall{u"データの保存に失敗しました。", 4112, u"The Tazel"}));
    EXPECT_EQ(DataFilePath, TextPathOf(target)) << "the choice stays";
  }
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.tzd")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

// A disk that fills during the write: the old file stays as it was and nothing else is left.
TEST_F(FrameDataTest, WriteThatRunsOutOfSpaceKeepsTheOldFile) {
  PicturePath = u"/p.bmp";
  const std::string old = std::string(200, 'o');
  Write("TData01.tzd", old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 40;
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  Save(TextPathOf("TData01.tzd"));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(Prompts().back(), u"データの保存に失敗しました。");
  EXPECT_EQ(ReadBack("TData01.tzd"), old);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp_dir_)) ++files;
  EXPECT_EQ(files, 1);
}

// Each failing check shows its message and leaves the stages before it applied.
TEST_F(FrameDataTest, InvalidFilesStopAtTheirStage) {
  enum Stage { kNothing, kPath, kPicture, kGeometry, kColour };
  const std::string picture = text::ToUtf8(WritePicture("new.bmp", 100, 80));
  const std::string garbage = text::ToUtf8(Write("garbage.bmp", "not a picture"));
  const std::string good = picture + "\r\n30,40,100,80\r\n";
  const struct {
    std::string bytes;
    int style;
    Stage stage;
  } cases[] = {
      {"", 4112, kNothing},
      {picture + "\r\n", 4112, kNothing},
      {picture + "\r\n30,40\r\n", 4112, kNothing},
      {good + "1\r\n", 4112, kNothing},
      {Repeat("x", 70000) + "\r\n30,40,100,80\r\n1\r\n255\r\n", 4112, kNothing},
      {picture + "\r\n" + Repeat("1", 70000) + ",40,100,80\r\n1\r\n255\r\n", 4112, kNothing},
      {PathOf("missing.bmp") + "\r\n30,40,100,80\r\n1\r\n255\r\n", 4112, kPath},
      {garbage + "\r\n30,40,100,80\r\n1\r\n255\r\n", 4112, kPath},
      {picture + "\0\r\n30,40,100,80\r\n1\r\n255\r\n"s, 4112, kPath},
      {picture + "\r\n30,40,abc,80\r\n1\r\n255\r\n", 16, kPicture},
      {picture + "\r\n30,40,,80\r\n1\r\n255\r\n", 16, kPicture},
      {picture + "\r\n200000000,40,100,80\r\n1\r\n255\r\n", 16, kPicture},  // twips overflow
      {picture + "\r\n30,40,32768,80\r\n1\r\n255\r\n", 16, kPicture},
      {picture + "\r\n30,1e10,100,80\r\n1\r\n255\r\n", 16, kPicture},
      {good + "1\r\nnavy\r\n", 16, kGeometry},
      {good + "1\r\n16777216\r\n", 16, kGeometry},
      {good + "1\r\n-1\r\n", 16, kGeometry},
      {good + "4\r\n255\r\n", 16, kColour},
      {good + "02\r\n255\r\n", 16, kColour},
      {good + "2.0\r\n255\r\n", 16, kColour},
      {good + "\r\n255\r\n", 16, kColour},
      {good + "\x80\xFF\r\n255\r\n", 16, kColour},
      {good + "2\0\r\n255\r\n"s, 16, kColour},
  };
  const platform::PictureRef old_picture = Frame().Img_Pic.Picture();
  const std::string old_bounds = Bounds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 80));
    Start();
    fake_.message_boxes.clear();
    Frame().Img_Pic.SetPicture(old_picture);
    Write("bad.tzd", c.bytes);
    EXPECT_FALSE(Load("bad.tzd"));
    EXPECT_EQ(fake_.message_boxes,
              (std::vector<fake::MessageBoxCall>{{kInvalid, c.style, u"The Tazel"}}));
    const std::string path = c.bytes.substr(0, c.bytes.find_first_of("\r\n"));
    EXPECT_EQ(PicturePath, c.stage >= kPath ? text::FromUtf8(path) : Text());
    ASSERT_TRUE(Frame().Img_Pic.Picture());
    EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), c.stage >= kPicture ? 100 : 250);
    EXPECT_EQ(Bounds(), c.stage >= kGeometry ? "30,40 100x80" : old_bounds);
    EXPECT_EQ(Frame().Pic_Back(0).BackColor(), c.stage >= kColour ? 255 : kNavy);
    EXPECT_EQ(CheckedMode(), 2);
    EXPECT_TRUE(fake_.calls.empty()) << "no display mode applied";
  }
}

TEST_F(FrameDataTest, GoodFileAppliesEveryStage) {
  const Text picture = WritePicture("a,b.jpg", 100, 80);  // commas in the picture's path
  Write("good.tzd", text::ToUtf8(picture) + "\r\n10.5,11.5,1e2,1e2\r\n1\r\n255\r\n" +
                        Repeat("trailer that is never read ", 40000));
  EXPECT_TRUE(Load("good.tzd"));
  EXPECT_TRUE(fake_.message_boxes.empty());
  EXPECT_EQ(PicturePath, picture);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), 100);
  EXPECT_EQ(Bounds(), "10,12 100x100");  // halves to even
  EXPECT_EQ(Frame().Pic_Back(0).BackColor(), 255);
  EXPECT_EQ(CheckedMode(), 1);
  EXPECT_TRUE(Frame().Visible());
}

// Only 1 lets the user choose; a cancelled choice is no failure and changes nothing else.
TEST_F(FrameDataTest, LoadFromTheMenuAsksForTheFile) {
  Write("menu.tzd", text::ToUtf8(WritePicture("p.bmp", 10, 10)) + "\r\n5,6,70,80\r\n2\r\n0\r\n");
  DataFilePath = TextPathOf("TData01.tzd");
  DataFileName = u"TData01.tzd";
  fake_.dialogs.files.push_back(std::nullopt);
  EXPECT_TRUE(LoadFrameData(1));
  EXPECT_TRUE(DataFilePath.empty());
  EXPECT_TRUE(fake_.message_boxes.empty());

  fake_.dialogs.files.push_back(TextPathOf("menu.tzd"));
  Frame().SPop_3(2).InputClick();
  EXPECT_EQ(Bounds(), "5,6 70x80");
  EXPECT_EQ(DataFilePath, TextPathOf("menu.tzd"));
  EXPECT_EQ(DataFileName, u"TData01.tzd") << "loading from the menu leaves the name";

  DataFilePath = TextPathOf("none.tzd");
  EXPECT_FALSE(LoadFrameData(-1));
  EXPECT_EQ(fake_.dialogs.open_dialogs.size(), 2u) << "-1 does not ask";
  EXPECT_EQ(Prompts(), std::vector<Text>{u"ファイルがありません。"});
}

// A window that shows on no monitor, not even in part, comes to the primary's top-left corner;
// one that shows on any monitor stays. The window is 300 x 200 picture pixels plus 24 and the
// 8-pixel border: 332 x 232.
TEST_F(FrameDataTest, WindowOnNoMonitorComesToThePrimarysCorner) {
  const std::string picture = text::ToUtf8(WritePicture("p.bmp", 10, 10));
  using Layout = std::vector<platform::PixelRect>;
  const Layout single{{0, 0, 1024, 768}};
  // A 1024 x 768 primary to the right of a 1920 x 1080 monitor.
  const Layout two{{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  const struct {
    const Layout& monitors;
    const char* left_top;
    const char* bounds;
  } cases[] = {
      {single, "1025,769", "0,0 300x200"},        {single, "1024.6,768.6", "0,0 300x200"},
      {single, "1025,100", "0,0 300x200"},        {single, "100,768", "0,0 300x200"},
      {single, "1023,767", "1023,767 300x200"},   {single, "-20,-20", "-20,-20 300x200"},
      {single, "-331,-231", "-331,-231 300x200"}, {single, "-332,100", "0,0 300x200"},
      {two, "1500,850", "1500,850 300x200"},      {two, "1500,300", "1500,300 300x200"},
      {two, "2500,700", "2500,700 300x200"},      {two, "2500,800", "1920,0 300x200"},
      {two, "2944,0", "1920,0 300x200"},          {two, "100,1080", "1920,0 300x200"},
  };
  for (const auto& c : cases) {
    fake_.monitors = c.monitors;
    Write("far.tzd", picture + "\r\n" + c.left_top + ",300,200\r\n2\r\n0\r\n");
    EXPECT_TRUE(Load("far.tzd"));
    EXPECT_EQ(Bounds(), c.bounds) << c.left_top;
  }
}

// When the monitors change while the frame runs, a frame that stood on no monitor of the new
// layout comes to the primary's corner with its size, judged by where it stood before the change,
// not by where a window manager has pushed it since; one that still shows stays.
TEST_F(FrameDataTest, FrameFollowsAChangeOfMonitors) {
  using Layout = std::vector<platform::PixelRect>;
  const Layout docked{{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  const Layout laptop{{0, 0, 1024, 768}};
  const Layout primary_only{{1920, 0, 1024, 768}};
  const struct {
    int left, top;
    const Layout& after;
    bool pushed;  // a window manager pushed it partly onto the monitor left
    const char* bounds;
  } cases[] = {
      {1500, 300, laptop, true, "0,0 40x30"},
      {1500, 300, laptop, false, "0,0 40x30"},
      {500, 300, laptop, false, "500,300 40x30"},
      {1000, 300, laptop, false, "1000,300 40x30"},
      {500, 300, primary_only, false, "1920,0 40x30"},
      {2000, 300, primary_only, false, "2000,300 40x30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    fake_.monitors = docked;
    Arrange(c.left, c.top, 40, 30, 2, kNavy);
    const float left = Frame().Left(), top = Frame().Top();
    const float width = Frame().Width(), height = Frame().Height();
    fake_.monitors = c.after;
    if (c.pushed) Frame().InputMoved(1017 * 15, static_cast<float>(c.top * 15));
    Frame().InputDisplayChanged(left, top, width, height);
    EXPECT_EQ(Bounds(), c.bounds);
  }
}

// Sizes are bounded by what a window system makes and by the window's memory, not by the
// monitors: a frame saved on a larger monitor comes back at its size; one whose window would
// take more than 256 MB is shrunk in proportion to the monitor of its top-left corner; a
// negative size, as older files saved the smallest frame, is the smallest frame.
TEST_F(FrameDataTest, FrameSizesAreBoundedByMemory) {
  const std::string picture = text::ToUtf8(WritePicture("p.bmp", 10, 10));
  using Layout = std::vector<platform::PixelRect>;
  const Layout laptop{{0, 0, 1366, 768}};
  const Layout two{{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  const struct {
    const Layout& monitors;
    const char* geometry;
    const char* bounds;  // empty: invalid
  } cases[] = {
      {laptop, "10,20,3000,1500", "10,20 3000x1500"},
      {laptop, "100,100,2049,30", "100,100 2049x30"},
      {laptop, "0,0,32767,100", "0,0 32767x100"},
      {laptop, "0,0,32768,100", ""},
      {laptop, "0,0,100,2147483647", ""},
      {laptop, "10,20,30000,30000", "10,20 768x768"},
      {laptop, "10,20,32767,16000", "10,20 1366x667"},
      {two, "1500,300,9000,9000", "1500,300 1080x1080"},
      {two, "2000,300,12000,6000", "2000,300 1024x512"},
      {laptop, "10,20,-3,-3", "10,20 -3x-3"},
      {laptop, "10,20,-4,-1e9", "10,20 -3x-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.geometry);
    fake_.monitors = c.monitors;
    fake_.message_boxes.clear();
    Write("size.tzd", picture + "\r\n" + c.geometry + "\r\n2\r\n0\r\n");
    const bool valid = *c.bounds != '\0';
    EXPECT_EQ(Load("size.tzd"), valid);
    if (valid) {
      EXPECT_EQ(Bounds(), c.bounds);
    } else {
      EXPECT_EQ(Prompts(), std::vector<Text>{kInvalid});
    }
  }
}

// The picture is loaded for the monitor that the restored frame's corner stands on; for the
// primary when line 2 is invalid (the default frame then shows it there) or on no monitor.
TEST_F(FrameDataTest, PictureIsLoadedForTheMonitorOfTheFramesCorner) {
  const std::string picture = text::ToUtf8(WritePicture("p.bmp", 10, 10));
  fake_.monitors = {{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  const struct {
    const char* geometry;
    platform::PixelSize bound;
  } cases[] = {
      {"100,50,320,240", {1920, 1080}},
      {"2000,50,320,240", {1024, 768}},
      {"5000,5000,320,240", {1024, 768}},
      {"100,50,abc,240", {1024, 768}},
  };
  for (const auto& c : cases) {
    fake_.picture_bounds.clear();
    Write("placed.tzd", picture + "\r\n" + c.geometry + "\r\n2\r\n0\r\n");
    Load("placed.tzd");
    EXPECT_EQ(fake_.picture_bounds, std::vector<platform::PixelSize>{c.bound}) << c.geometry;
  }
}

// The smallest frame the border drags to is saved as a size that restores it.
TEST_F(FrameDataTest, SmallestFrameRoundTrips) {
  PicturePath = WritePicture("p.bmp", 10, 10);
  Frame().Move(700 * 15, 500 * 15, static_cast<float>(BorderTwips + 21 * 15),
               static_cast<float>(BorderTwips + 21 * 15));
  Save(TextPathOf("small.tzd"));
  EXPECT_NE(ReadBack("small.tzd").find("\r\n700,500,-3,-3\r\n"), std::string::npos);
  Frame().Move(0, 0, 6000, 6000);
  EXPECT_TRUE(Load("small.tzd"));
  EXPECT_EQ(Bounds(), "700,500 -3x-3");
}

TEST_F(FrameDataTest, MissingDataFile) {
  std::filesystem::create_directory(PathOf("folder.tzd"));
  Write(".hidden.tzd", "");
  for (const char* name : {"none.tzd", "folder.tzd", ".hidden.tzd"}) {
    fake_.message_boxes.clear();
    EXPECT_FALSE(Load(name));
    EXPECT_EQ(fake_.message_boxes,
              (std::vector<fake::MessageBoxCall>{{u"ファイルがありません。", 4112, u"The Tazel"}}))
        << name;
    EXPECT_EQ(DataFilePath, TextPathOf(name));
  }
}

TEST_F(FrameDataTest, BinaryFilesEndInTheUsualMessage) {
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 3000), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    if (round % 2 == 1) bytes = text::ToUtf8(WritePicture("p.bmp", 9, 9)) + "\r\n" + bytes;
    Write("binary.tzd", bytes);
    fake_.message_boxes.clear();
    EXPECT_FALSE(Load("binary.tzd"));
    EXPECT_EQ(Prompts(), std::vector<Text>{kInvalid}) << round;
  }
}

TEST_F(FrameDataTest, InvalidFileOnTheCommandLineEndsInTheDefaultFrame) {
  const std::string picture = text::ToUtf8(WritePicture("new.bmp", 100, 80));
  Write("bad.tzd", picture + "\r\n30,40,100,80\r\n7\r\n255\r\n");
  fake_.command_line = u"bad.tzd";
  Start();
  EXPECT_EQ(fake_.message_boxes, (std::vector<fake::MessageBoxCall>{{kInvalid, 16, u"The Tazel"}}));
  EXPECT_EQ(ClientWidthPixels(), 274);
  EXPECT_EQ(ClientHeightPixels(), 174);
  EXPECT_EQ(Frame().Left(), (1024 * 15 - Frame().Width()) / 2);
  EXPECT_EQ(CheckedMode(), 2);
  EXPECT_TRUE(Frame().Visible());
  // What the file had applied stays; the paths are emptied.
  EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), 100);
  EXPECT_EQ(Frame().Pic_Back(0).BackColor(), 255);
  EXPECT_TRUE(PicturePath.empty());
  EXPECT_TRUE(DataFilePath.empty());
  EXPECT_TRUE(DataFileName.empty());
}

TEST_F(FrameDataTest, ArgumentIsAlwaysANameInTheProgramFolder) {
  Write("x.tzd", "");
  fake_.command_line = u"\"x.tzd\"";
  Start();
  EXPECT_EQ(Prompts(), std::vector<Text>{u"ファイルがありません。"});
  EXPECT_EQ(ClientWidthPixels(), 274);
}

}  // namespace
}  // namespace tz::testing
