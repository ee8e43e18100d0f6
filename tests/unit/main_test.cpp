// Start-up: the shared state and the default frame.
#include <cmath>

#include "core/module_tazel.h"
#include "fixture.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace tz::testing {
namespace {

class MainTest : public ProgramTest {};

TEST_F(MainTest, DefaultFrameIsCentredWithNormalModeAndNoPaths) {
  PicturePath = u"stale";
  DataFilePath = u"stale";
  DataFileName = u"stale";
  Start();
  EXPECT_EQ(TwipsPerPixelX, 15);
  EXPECT_EQ(ScreenPixelsX, 1024);
  EXPECT_EQ(ScreenPixelsY, 768);
  EXPECT_EQ(BorderTwips, fake_.non_client_pixels * 15);
  EXPECT_EQ(ClientWidthPixels(), 274);
  EXPECT_EQ(ClientHeightPixels(), 174);
  EXPECT_EQ(Frame().Left(), (1024 * 15 - Frame().Width()) / 2);
  EXPECT_EQ(Frame().Top(), (768 * 15 - Frame().Height()) / 2);
  EXPECT_FALSE(Frame().SPop_2(1).Checked());
  EXPECT_TRUE(Frame().SPop_2(2).Checked());
  EXPECT_FALSE(Frame().SPop_2(3).Checked());
  EXPECT_TRUE(PicturePath.empty());
  EXPECT_TRUE(DataFilePath.empty());
  EXPECT_TRUE(DataFileName.empty());
  EXPECT_TRUE(Frame().Visible());
  EXPECT_TRUE(fake_.calls.empty()) << "the default frame leaves layering to the platform";
  EXPECT_EQ(fake_.help_file, platform::JoinPath(text::FromUtf8(temp_dir_.string()), u"Tazel.hlp"));
}

TEST_F(MainTest, DefaultFramePicturesAreAtTheirDesignPlaces) {
  Start();
  EXPECT_EQ(Pixels(Frame().Img_Pic.Left()), 10);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Top()), 10);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Width()), 254);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Height()), 154);
  ASSERT_TRUE(Frame().Img_Pic.Picture());
  EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Width()), 250);
  EXPECT_EQ(Pixels(Frame().Img_Pic.Picture()->Height()), 150);
  EXPECT_EQ(Frame().Pic_Back(0).BackColor(), 0x00800000);
  EXPECT_FALSE(Frame().Pic_Back(1).Visible());
  ASSERT_TRUE(Frame().Icon());
  EXPECT_EQ(Pixels(Frame().Icon()->Width()), 32);
}

// Centring drops the remainder of an odd difference toward zero, also when the window is wider
// than the screen.
TEST_F(MainTest, CentringHalvesTowardZero) {
  struct Case {
    int screen_pixels;
    int twips_per_pixel;
    float expected_left;
  };
  // Border 8 px; the window is 282 px wide. At 1 twip per pixel: 999 - 282 = 717 -> 358.
  for (const Case& c :
       {Case{999, 1, 358}, Case{1024, 15, (1024 * 15 - 282 * 15) / 2}, Case{200, 1, -41}}) {
    fake_.screen_width_pixels = c.screen_pixels;
    fake_.twips_per_pixel_x = static_cast<float>(c.twips_per_pixel);
    Start();
    EXPECT_EQ(Frame().Left(), c.expected_left) << c.screen_pixels << " px";
  }
}

// The default frame stands centred on the primary monitor, also when that is not leftmost.
TEST_F(MainTest, DefaultFrameIsCentredOnThePrimaryMonitor) {
  fake_.monitors = {{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  Start();
  EXPECT_EQ(ScreenPixelsX, 1024);
  EXPECT_EQ(ScreenPixelsY, 768);
  EXPECT_EQ(Frame().Left(), 2291 * 15);
  EXPECT_EQ(Frame().Top(), 293 * 15);
}

// Twips per pixel follow the screen's dpi unrounded, so that the frame keeps its pixels at
// every scale: 274 x 174 client pixels, the picture 10 pixels inside, the default frame
// centred at the same pixels.
TEST_F(MainTest, DefaultFrameKeepsItsPixelsAtEveryDpi) {
  for (const float twips_per_pixel : {15.0f, 12.0f, 10.0f, 7.5f}) {
    fake_.twips_per_pixel_x = fake_.twips_per_pixel_y = twips_per_pixel;
    Start();
    // Where the window system shows a length: the nearest pixel.
    const auto pixels = [&](float twips) { return std::lround(twips / twips_per_pixel); };
    EXPECT_EQ(TwipsPerPixelX, twips_per_pixel);
    EXPECT_EQ(pixels(Frame().ScaleWidth()), 274) << twips_per_pixel;
    EXPECT_EQ(pixels(Frame().ScaleHeight()), 174) << twips_per_pixel;
    EXPECT_EQ(pixels(Frame().Img_Pic.Left()), 10) << twips_per_pixel;
    EXPECT_EQ(pixels(Frame().Img_Pic.Width()), 254) << twips_per_pixel;
    EXPECT_EQ(pixels(Frame().Left()), 371) << twips_per_pixel;
    EXPECT_EQ(pixels(Frame().Top()), 293) << twips_per_pixel;
  }
}

TEST_F(MainTest, ScreenWidthDropsTheRemainderOfTheTwipsPerPixel) {
  fake_.twips_per_pixel_x = 12;
  fake_.screen_width_pixels = 1000;
  Start();
  EXPECT_EQ(ScreenPixelsX, 1000);
  EXPECT_EQ(TwipsPerPixelX, 12);
}

TEST_F(MainTest, ArgumentOfSpacesGivesTheDefaultFrame) {
  fake_.command_line = u"   ";
  Start();
  EXPECT_TRUE(DataFilePath.empty());
  EXPECT_EQ(ClientWidthPixels(), 274);
  EXPECT_TRUE(fake_.message_boxes.empty());
}

TEST_F(MainTest, AppDirAtTheRootOfTheFileSystemIsEmpty) {
  fake_.app_path = Text(1, platform::kPathSeparator);
  Start();
  EXPECT_EQ(AppDir, u"");
  EXPECT_EQ(fake_.help_file, platform::JoinPath(u"", u"Tazel.hlp"));
}

TEST_F(MainTest, ExitClosesHelpAndEndsTheProgram) {
  Start();
  const HWND frame = Frame().hWnd();
  Frame().SPop_1(10).InputClick();
  ASSERT_FALSE(fake_.calls.empty());
  EXPECT_EQ(fake_.calls.back(), "WinHelpA(" + std::to_string(frame) + ", \"" +
                                    text::ToUtf8(platform::JoinPath(AppDir, u"Tazel.hlp")) +
                                    "\", 2, 0)");
  EXPECT_TRUE(fake_.ended);
  EXPECT_EQ(FrameWindow, nullptr);
  EXPECT_EQ(ComDlg, nullptr);
  EXPECT_EQ(FormTool, nullptr);
}

}  // namespace
}  // namespace tz::testing
