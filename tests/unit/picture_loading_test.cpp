// Loading a picture into the frame: the fit to the screen, the command's steps from the menu,
// its early stops, and a file that cannot be decoded.
#include "core/picture_loading.h"

#include <fstream>

#include "core/frame_data.h"
#include "fixture.h"
#include "picture_files.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/runtime.h"

namespace tz::testing {
namespace {

constexpr int kErrorStyle = 4112;

TEST(FitToScreenTest, ShrinksInProportionOnlyWhatExceedsTheScreen) {
  const struct {
    PixelSize picture, fitted;
  } cases[] = {
      {{320, 240}, {320, 240}},
      {{1024, 768}, {1024, 768}},   // the screen's size: the test is
                                    // strictly greater
      {{1600, 1200}, {1024, 768}},  // rx = ry: the width decides
      {{2000, 1000}, {1024, 512}},
      {{1000, 2000}, {384, 768}},
      {{1280, 1024}, {960, 768}},
      {{800, 1000}, {614, 768}},   // only the height too large; 614.4
      {{2048, 999}, {1024, 500}},  // 499.5 to the even 500
      {{2048, 997}, {1024, 498}},  // 498.5 to the even 498
      {{1025, 1}, {1024, 1}},
      {{5000, 0}, {1024, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FitToScreen(c.picture, {1024, 768}), c.fitted)
        << c.picture.width << " x " << c.picture.height;
  }
}

class PictureLoadingTest : public ProgramTest {
 protected:
  void SetUp() override { Start(); }

  Text Write(const std::string& name, const std::string& bytes) const {
    std::ofstream((temp_dir_ / name), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    return text::FromUtf8((temp_dir_ / name).string());
  }
  Text WriteBmp(const std::string& name, int width, int height) const {
    return Write(name, BmpFile(Pattern(width, height, {0x336699}), {.bits = 1}));
  }
  // Chooses `path` in the open dialog, or cancels without one, from the popup menu.
  void ChooseFromMenu(std::optional<Text> path) {
    fake_.dialogs.files.push_back(std::move(path));
    fake_.choose_menu_item = [this](forms::MenuItem&) { return &Frame().SPop_3(1); };
    Frame().Img_Pic.InputMouseDown(forms::vbRightButton, 0, 0, 0);
  }
  void ExpectUnchangedFrame(const platform::PictureRef& picture, float width, float height) {
    EXPECT_EQ(Frame().Img_Pic.Picture(), picture);
    EXPECT_EQ(Frame().Width(), width);
    EXPECT_EQ(Frame().Height(), height);
  }
};

TEST_F(PictureLoadingTest, PictureOfLessThanTheScreenShowsAtItsOwnSize) {
  Frame().Move(300 * 15, 200 * 15);
  const Text path = WriteBmp("p.bmp", 320, 240);
  ChooseFromMenu(path);
  EXPECT_EQ(PicturePath, path);
  EXPECT_EQ(ClientWidthPixels(), 344);
  EXPECT_EQ(ClientHeightPixels(), 264);
  EXPECT_EQ(Pixels(Frame().Left()), 300);
  EXPECT_EQ(Pixels(Frame().Top()), 200);
  ASSERT_TRUE(Frame().Img_Pic.Picture());
  EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), 320);
  // The layout rule placed the picture 10 pixels in, its border around the 320 × 240 area.
  EXPECT_EQ(Pixels(Frame().Img_Pic.Left()), 10);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Width()), 324);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Height()), 244);
  EXPECT_FALSE(Frame().Pic_Back(1).Picture()) << "the measuring box is cleared";
  EXPECT_EQ(fake_.mouse_pointers, (std::vector<int>{platform::vbHourglass, platform::vbDefault}));
  EXPECT_EQ(fake_.do_events, 2);
  EXPECT_TRUE(fake_.message_boxes.empty());
  EXPECT_EQ(fake_.dialogs.open_dialogs.size(), 1u);
}

// Events go through while a picture loads: a save made then writes the picture the frame shows
// with its size, never the new path beside the old size.
TEST_F(PictureLoadingTest, WhileLoadingThePathNamesThePictureShown) {
  const Text old_path = WriteBmp("old.bmp", 50, 40);
  const Text new_path = WriteBmp("new.bmp", 320, 240);
  ChooseFromMenu(old_path);
  std::vector<std::pair<Text, int>> seen;  // PicturePath and the picture's width at each event
  fake_.on_do_events = [&] { seen.emplace_back(PicturePath, ClientWidthPixels() - 24); };
  ChooseFromMenu(new_path);
  fake_.on_do_events = nullptr;
  EXPECT_EQ(seen, (std::vector<std::pair<Text, int>>{{old_path, 50}, {new_path, 320}}));
}

TEST_F(PictureLoadingTest, LargePicturesAreFittedAroundTheUnchangedCorner) {
  struct Case {
    const char* name;
    std::string file;
    int client_width, client_height;
  };
  std::vector<Case> cases = {
      {"bitmap", BmpFile(Pattern(2000, 1000, {0}), {.bits = 1}), 1048, 536},
      // 2 × 1.5 inches: 192 × 144 pixels.
      {"placeable metafile",
       WmfWriter()
           .CreateBrush(0xFF0000)
           .SelectObject(0)
           .Ellipse(0, 0, 2000, 1500)
           .Placeable(0, 0, 2000, 1500, 1000),
       216, 168},
      {"metafile of 20 × 1 inches", WmfWriter().Placeable(0, 0, 20000, 1000, 1000), 1048, 75},
  };
  if (pictures::JpegDecoding()) {
    // Decoded at 4/8 of its size, measured at its own.
    cases.push_back(
        {"progressive JPEG", PlainJpegFile(1000, 2000, 0x204080, {.progressive = true}), 408, 792});
  }
  // Near the bottom-right corner: the window grows past the screen's edges.
  Frame().Move(900 * 15, 700 * 15);
  for (const auto& c : cases) {
    ChooseFromMenu(Write("big", c.file));
    EXPECT_EQ(ClientWidthPixels(), c.client_width) << c.name;
    EXPECT_EQ(ClientHeightPixels(), c.client_height) << c.name;
    EXPECT_EQ(Pixels(Frame().Left()), 900) << c.name;
    EXPECT_EQ(Pixels(Frame().Top()), 700) << c.name;
  }
}

// A picture is loaded for and fitted to the monitor that holds the frame's top-left corner: a
// 3000 x 2000 picture on a 1024 x 768 monitor beside a 1920 x 1080 one.
TEST_F(PictureLoadingTest, PictureIsFittedToTheMonitorOfTheFramesCorner) {
  fake_.monitors = {{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  const Text path = WriteBmp("big.bmp", 3000, 2000);
  const struct {
    int left, top;
    int picture_width, picture_height;
  } cases[] = {
      {2000, 100, 1024, 683},   // the primary: 3000 x 2000 at 0.3413
      {100, 100, 1620, 1080},   // the larger monitor: the height decides, 0.54
      {1900, 900, 1620, 1080},  // its corner on the larger one, the rest beyond it
      {1950, 800, 1024, 683},   // on none: the primary
  };
  for (const auto& c : cases) {
    Frame().Move(static_cast<float>(c.left * 15), static_cast<float>(c.top * 15));
    fake_.picture_bounds.clear();
    ChooseFromMenu(path);
    const platform::PixelRect& monitor = fake_.monitors[c.picture_width == 1024 ? 0 : 1];
    EXPECT_EQ(fake_.picture_bounds,
              (std::vector<platform::PixelSize>{{monitor.width, monitor.height}}))
        << "loaded for that monitor, " << c.left;
    EXPECT_EQ(ClientWidthPixels() - 24, c.picture_width) << c.left;
    EXPECT_EQ(ClientHeightPixels() - 24, c.picture_height) << c.left;
    EXPECT_EQ(Pixels(Frame().Left()), c.left);
  }
}

TEST_F(PictureLoadingTest, EarlyStopsNeverSetTheHourglass) {
  const Text shown = WriteBmp("shown.bmp", 50, 40);
  ChooseFromMenu(shown);
  const platform::PictureRef picture = Frame().Img_Pic.Picture();
  const float width = Frame().Width(), height = Frame().Height();
  fake_.mouse_pointers.clear();
  fake_.do_events = 0;

  std::filesystem::create_directory(temp_dir_ / "folder.bmp");
  std::vector<Text> not_files = {text::FromUtf8((temp_dir_ / "missing.bmp").string()),
                                 text::FromUtf8((temp_dir_ / "folder.bmp").string())};
#ifndef _WIN32
  // A name that begins with a dot is hidden on Linux (Windows hides by an attribute).
  not_files.push_back(WriteBmp(".hidden.bmp", 10, 10));
#endif
  for (const Text& path : not_files) {
    fake_.message_boxes.clear();
    ChooseFromMenu(path);
    EXPECT_EQ(
        fake_.message_boxes,
        (std::vector<fake::MessageBoxCall>{{u"ファイルがありません。", kErrorStyle, u"The Tazel"}}))
        << text::ToUtf8(path);
    EXPECT_EQ(PicturePath, path) << "names the missing file";
    ExpectUnchangedFrame(picture, width, height);
  }

  fake_.message_boxes.clear();
  ChooseFromMenu(std::nullopt);
  EXPECT_TRUE(PicturePath.empty());
  EXPECT_TRUE(fake_.message_boxes.empty());
  ExpectUnchangedFrame(picture, width, height);
  EXPECT_TRUE(fake_.mouse_pointers.empty());
  EXPECT_EQ(fake_.do_events, 0);

  // With PicturePath empty after the cancel, saving is refused.
  SaveFrameData();
  ASSERT_EQ(fake_.message_boxes.size(), 1u);
  EXPECT_EQ(fake_.message_boxes[0].prompt, u"絵が読込まれていません。");
  EXPECT_TRUE(fake_.dialogs.save_dialogs.empty());
}

TEST_F(PictureLoadingTest, FileThatCannotBeDecodedLeavesTheFrameAsItWas) {
  const Text shown = WriteBmp("shown.bmp", 50, 40);
  ChooseFromMenu(shown);
  const platform::PictureRef picture = Frame().Img_Pic.Picture();
  const float width = Frame().Width(), height = Frame().Height();
  const std::string jpeg = PlainJpegFile(64, 64, 0x102030, {});
  for (const std::string& bytes : {std::string("not a picture"), jpeg.substr(0, jpeg.size() / 2)}) {
    fake_.mouse_pointers.clear();
    fake_.message_boxes.clear();
    ChooseFromMenu(Write("broken.jpg", bytes));
    EXPECT_EQ(fake_.message_boxes, (std::vector<fake::MessageBoxCall>{
                                       {u"絵を読込めませんでした。", kErrorStyle, u"The Tazel"}}));
    EXPECT_EQ(fake_.mouse_pointers, (std::vector<int>{platform::vbHourglass, platform::vbDefault}));
    EXPECT_EQ(PicturePath, shown) << "so that a save writes the picture on show";
    ExpectUnchangedFrame(picture, width, height);
  }
}

// A file dropped on the frame: a picture loads as the menu's command does, a frame data file
// (".tzd" in any case) restores as its menu command does, neither opening a dialog, with the
// same messages; of several files the first is taken.
TEST_F(PictureLoadingTest, DroppedFilesLoadAsTheirMenuCommandsWithoutTheDialog) {
  const Text picture = WriteBmp("dropped.bmp", 320, 240);
  const Text data = Write("Frame.TZD", text::ToUtf8(picture) + "\r\n40,30,100,80\r\n2\r\n255\r\n");
  Frame().InputFilesDropped({picture, data});
  EXPECT_EQ(PicturePath, picture);
  EXPECT_EQ(ClientWidthPixels(), 344);
  EXPECT_EQ(ClientHeightPixels(), 264);
  EXPECT_TRUE(fake_.message_boxes.empty());

  Frame().InputFilesDropped({data});
  EXPECT_EQ(DataFilePath, data);
  EXPECT_EQ(Pixels(Frame().Left()), 40);
  EXPECT_EQ(ClientWidthPixels(), 124);
  EXPECT_EQ(Frame().Pic_Back(0).BackColor(), 255);
  EXPECT_TRUE(fake_.message_boxes.empty());
  EXPECT_TRUE(fake_.dialogs.open_dialogs.empty()) << "no dialog for a dropped file";

  const platform::PictureRef shown = Frame().Img_Pic.Picture();
  const Text missing = text::FromUtf8((temp_dir_ / "gone.png").string());
  const struct {
    Text path;
    const char16_t* message;
    Text picture_path;
  } failures[] = {
      {Write("text.png", "not a picture"), u"絵を読込めませんでした。", picture},
      {missing, u"ファイルがありません。", missing},
  };
  for (const auto& f : failures) {
    fake_.message_boxes.clear();
    Frame().InputFilesDropped({f.path});
    EXPECT_EQ(fake_.message_boxes,
              (std::vector<fake::MessageBoxCall>{{f.message, kErrorStyle, u"The Tazel"}}));
    EXPECT_EQ(PicturePath, f.picture_path);
    EXPECT_EQ(Frame().Img_Pic.Picture(), shown);
  }
}

}  // namespace
}  // namespace tz::testing
