// The common dialog object's colour, font, folder and help methods, and the frame colour and
// help commands, on the fake backend.
#include <cstring>

#include "dialogs/ccomdlg.h"
#include "fixture.h"
#include "platform/help.h"
#include "platform/paths.h"

namespace tz::testing {
namespace {

// Checks the common dialog object from both ends: the record that reaches the fake backend and the
// properties left once the call returns. A test queues the user's answers in fake_.dialogs before
// showing a dialog, and the dialogs take them in order; a std::nullopt, or no answer left for the
// font dialog, means the user cancelled. The fake keeps one entry per opened dialog, so the lists
// show what was passed and also whether a dialog opened at all. Menu commands run through the same
// object, with InputClick in place of a direct call.
constexpr COLORREF kWhite = 0x00FFFFFF;

platform::LOGFONT FontRecord(const char* face, LONG height, LONG weight) {
  platform::LOGFONT font;
  // Copying stops one byte short of the array, so a long face name cannot overwrite its last byte.
  std::strncpy(font.lfFaceName.data(), face, font.lfFaceName.size() - 1);
  font.lfHeight = height;
  font.lfWeight = weight;
  return font;
}

class DialogsTest : public ProgramTest {
 protected:
  // Start comes first because Form needs the running program's frame. Form makes that frame the
  // owner, which is why the records below expect its handle in hwndOwner.
  void SetUp() override {
    Start();
    ComDlg->Form(Frame());
  }
  cComDlg& Dlg() { return *ComDlg; }
  // Sets all six font properties together, so nothing carries over from the owner's font that Form
  // copied or from an earlier pass of a loop.
  void SetFontProperties(const Text& name, std::int16_t size, bool bold, bool italic,
                         bool strikethru, bool underline) {
    Dlg().FontName(name);
    Dlg().FontSize(size);
    Dlg().FontBold(bold);
    Dlg().FontItalic(italic);
    Dlg().FontStrikethru(strikethru);
    Dlg().FontUnderline(underline);
  }
};

// Both answers are queued up front. The first call starts from the property's 0x00123456 and the
// second from the red that the first one stored, so rgbResult shows that the property feeds the
// record and also receives the choice.
TEST_F(DialogsTest, ColorDialogRecordAndFreshWhiteCustomColoursAtEveryCall) {
  Dlg().Color(0x00123456);
  fake_.dialogs.colors = {0x000000FF, 0x0000FF00};
  EXPECT_TRUE(Dlg().ShowColor());
  EXPECT_EQ(Dlg().Color(), 0x000000FF);
  EXPECT_TRUE(Dlg().ShowColor());  // the fake user left red among the custom colours
  EXPECT_EQ(Dlg().Color(), 0x0000FF00);

  ASSERT_EQ(fake_.dialogs.color_dialogs.size(), 2u);
  for (const fake::ColorDialogCall& call : fake_.dialogs.color_dialogs) {
    EXPECT_EQ(call.record.lStructSize, 36u);
    EXPECT_EQ(call.record.hwndOwner, Frame().hWnd());
    EXPECT_EQ(call.record.hInstance, 0);
    EXPECT_EQ(call.record.Flags, platform::CC_RGBINIT);
    EXPECT_EQ(call.record.lCustData, 0);
    // The second record is the one that matters here: it is white only if the custom colours are
    // filled again before the call, since the fake changed them during the first.
    for (COLORREF custom : call.custom_colors) EXPECT_EQ(custom, kWhite);
  }
  EXPECT_EQ(fake_.dialogs.color_dialogs[0].record.rgbResult, 0x00123456u);
  EXPECT_EQ(fake_.dialogs.color_dialogs[1].record.rgbResult, 0x000000FFu);
}

TEST_F(DialogsTest, FrameColourFromTheMenuShowsAtOnceAndStaysOnCancel) {
  const std::int32_t navy = Frame().Pic_Back(0).BackColor();
  // The first click is cancelled and the second chooses green. Both dialogs therefore open on the
  // original colour, which the cancelled one left in place.
  fake_.dialogs.colors = {std::nullopt, 0x0000FF00};

  Frame().SPop_1(4).InputClick();
  EXPECT_EQ(Frame().Pic_Back(0).BackColor(), navy);
  Frame().SPop_1(4).InputClick();
  EXPECT_EQ(Frame().Pic_Back(0).BackColor(), 0x0000FF00);

  ASSERT_EQ(fake_.dialogs.color_dialogs.size(), 2u);
  EXPECT_EQ(fake_.dialogs.color_dialogs[0].record.rgbResult, static_cast<COLORREF>(navy));
  EXPECT_EQ(fake_.dialogs.color_dialogs[1].record.rgbResult, static_cast<COLORREF>(navy));
}

// The height is points × pixels per inch / 72, rounded: 9 × 120 / 72 = 15, and 10 × 96 / 72 =
// 13.33, which gives 13. It is passed as a positive number.
TEST_F(DialogsTest, FontRecordFromThePropertiesAtTheDevicesPixelsPerInch) {
  const struct {
    int pixels_per_inch;
    std::int16_t size;
    LONG height;
  } cases[] = {{96, 9, 12}, {120, 9, 15}, {96, 10, 13}, {72, 9, 9}};
  for (const auto& c : cases) {
    fake_.dialogs.pixels_per_inch_y = c.pixels_per_inch;
    SetFontProperties(u"IPAGothic", c.size, false, false, false, false);
    Dlg().ShowFont(0);
    EXPECT_EQ(fake_.dialogs.font_dialogs.back().log_font.lfHeight, c.height)
        << c.size << " points at " << c.pixels_per_inch;
  }

  // The height cases end at 72 pixels per inch, so the usual 96 is put back for the style cases.
  fake_.dialogs.pixels_per_inch_y = 96;
  const struct {
    bool bold, italic, strikethru, underline;
    std::int16_t flg;
    LONG weight;
    DWORD flags;
  } styles[] = {
      {false, false, false, false, 0, 400, 71},
      {true, true, false, true, 1, 700, 327},
      {false, false, true, false, -1, 400, 327},
  };
  // Any non-zero Flg counts as set: 1 and -1 both give 327, which is 256 more than the 71 of Flg
  // 0. Bold is passed only as a weight, 700 against 400.
  for (const auto& s : styles) {
    SetFontProperties(u"ＭＳ Ｐゴシック", 9, s.bold, s.italic, s.strikethru, s.underline);
    Dlg().Color(0x00FF0000);
    Dlg().ShowFont(s.flg);
    const fake::FontDialogCall& call = fake_.dialogs.font_dialogs.back();
    const platform::LOGFONT& lf = call.log_font;
    EXPECT_EQ(lf.lfWeight, s.weight);
    EXPECT_EQ(lf.lfItalic, s.italic ? 1 : 0);
    EXPECT_EQ(lf.lfStrikeOut, s.strikethru ? 1 : 0);
    EXPECT_EQ(lf.lfUnderline, s.underline ? 1 : 0);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_EQ(lf.lfWidth, 0);
    // The name is compared as code page bytes, and the rest of the 32-byte field must be NUL, so
    // no leftover bytes follow a short name.
    const std::string face = text::ToAnsi(u"ＭＳ Ｐゴシック");
    EXPECT_EQ(std::string(lf.lfFaceName.data(), face.size()), face);
    EXPECT_EQ(std::string(lf.lfFaceName.data() + face.size(), 32 - face.size()),
              std::string(32 - face.size(), '\0'));

    EXPECT_EQ(call.record.lStructSize, 60u);
    EXPECT_EQ(call.record.hwndOwner, Frame().hWnd());
    EXPECT_EQ(call.record.hDC, 0);
    EXPECT_EQ(call.record.iPointSize, 0);
    EXPECT_EQ(call.record.Flags, s.flags) << "Flg " << s.flg;
    EXPECT_EQ(call.record.rgbColors, 0x00FF0000u);
    EXPECT_EQ(call.record.nSizeMin, 0);
    EXPECT_EQ(call.record.nSizeMax, 9999);
  }
  // Seven dialogs have opened by now, four for heights and three for styles, and each must have
  // given its block back.
  EXPECT_EQ(fake_.dialogs.heap.BlocksHeld(), 0u) << "the font block was not released";
}

// The field has room for 31 bytes and a NUL. Ten characters take 30 bytes; filling the last free
// byte would split the eleventh, so the cut falls back to 30.
TEST_F(DialogsTest, FontNameTooLongForTheFaceNameIsCutAtACharacter) {
  SetFontProperties(Text(11, u'ゴ'), 9, false, false, false, false);  // 33 bytes in UTF-8
  Dlg().ShowFont(0);
  const platform::LOGFONT& lf = fake_.dialogs.font_dialogs.back().log_font;
  EXPECT_EQ(std::string(lf.lfFaceName.data()), text::ToAnsi(Text(10, u'ゴ')));
}

TEST_F(DialogsTest, FontChoiceReadBack) {
  const struct {
    int pixels_per_inch;
    LONG height, weight;
    std::int16_t size;
    bool bold;
  } cases[] = {
      {96, -13, 400, 10, false},  // 9.75 points rounded
      {96, 12, 500, 9, true},    {96, -12, 700, 9, true}, {120, -16, 400, 10, false},  // 9.6 points
      {96, -14, 300, 10, false},  // 10.5 points: half to even
  };
  for (const auto& c : cases) {
    fake_.dialogs.pixels_per_inch_y = c.pixels_per_inch;
    platform::LOGFONT chosen = FontRecord("IPAGothic", c.height, c.weight);
    chosen.lfItalic = 1;
    chosen.lfStrikeOut = 1;
    fake_.dialogs.fonts.push_back(fake::FontAnswer{chosen, 0x000000FF});
    // Every property starts with a value other than the expected one, so a property that ShowFont
    // failed to write back would show.
    SetFontProperties(u"before", 20, !c.bold, false, false, true);
    EXPECT_TRUE(Dlg().ShowFont(1));
    EXPECT_EQ(Dlg().FontName(), u"IPAGothic");
    EXPECT_EQ(Dlg().FontSize(), c.size) << c.height << " at " << c.pixels_per_inch;
    EXPECT_EQ(Dlg().FontBold(), c.bold) << "weight " << c.weight;
    EXPECT_TRUE(Dlg().FontItalic());
    EXPECT_TRUE(Dlg().FontStrikethru());
    EXPECT_FALSE(Dlg().FontUnderline());
    EXPECT_EQ(Dlg().Color(), 0x000000FF);
  }
}

TEST_F(DialogsTest, FontCancelAndFailedMemoryChangeNothing) {
  auto expect_unchanged = [this](const char* what) {
    EXPECT_EQ(Dlg().FontName(), u"IPAGothic") << what;
    EXPECT_EQ(Dlg().FontSize(), 11) << what;
    EXPECT_TRUE(Dlg().FontBold()) << what;
    EXPECT_EQ(Dlg().Color(), 0x00ABCDEF) << what;
    EXPECT_EQ(fake_.dialogs.heap.BlocksHeld(), 0u) << what;
  };
  SetFontProperties(u"IPAGothic", 11, true, false, false, false);
  Dlg().Color(0x00ABCDEF);

  EXPECT_FALSE(Dlg().ShowFont(1));  // no answer: cancelled
  EXPECT_EQ(fake_.dialogs.font_dialogs.size(), 1u);
  expect_unchanged("cancel");

  // This answer differs from the current name, size, weight and colour, so a dialog that opened by
  // mistake would be noticed.
  fake_.dialogs.fonts.push_back(fake::FontAnswer{FontRecord("Other", -20, 400), 0});
  fake_.dialogs.global_alloc_fails = true;
  EXPECT_FALSE(Dlg().ShowFont(1));
  expect_unchanged("failed allocation");
  // Allocation has to work again, or the call would stop there and never reach the failing lock. A
  // block that was allocated but could not be locked must still be released.
  fake_.dialogs.global_alloc_fails = false;
  fake_.dialogs.global_lock_fails = true;
  EXPECT_FALSE(Dlg().ShowFont(1));
  expect_unchanged("failed lock");
  EXPECT_EQ(fake_.dialogs.font_dialogs.size(), 1u) << "a dialog opened without its font block";
}

// ShowFolder's result tells a choice from a cancel, while Folder alone does not: it is empty both
// for an item without a path and after a cancel. The answer before the cancel is a real path, so
// the emptying can be seen.
TEST_F(DialogsTest, FolderDialogRecordChoiceAndCancel) {
  Dlg().Title(u"フォルダの選択");
  fake_.dialogs.folders = {u"/home/me/Links", u"", u"/srv", std::nullopt};

  EXPECT_TRUE(Dlg().ShowFolder());
  EXPECT_EQ(Dlg().Folder(), u"/home/me/Links");
  EXPECT_TRUE(Dlg().ShowFolder()) << "an item without a file-system path";
  EXPECT_EQ(Dlg().Folder(), u"");
  EXPECT_TRUE(Dlg().ShowFolder());
  EXPECT_EQ(Dlg().Folder(), u"/srv");
  EXPECT_FALSE(Dlg().ShowFolder());
  EXPECT_EQ(Dlg().Folder(), u"");

  ASSERT_EQ(fake_.dialogs.folder_dialogs.size(), 4u);
  const platform::BROWSEINFO& bi = fake_.dialogs.folder_dialogs[0];
  EXPECT_EQ(bi.hwndOwner, Frame().hWnd());
  EXPECT_EQ(bi.pidlRoot, nullptr);
  EXPECT_EQ(bi.pszDisplayName, std::string(260, '\0'));
  EXPECT_EQ(bi.lpszTitle, text::ToAnsi(u"フォルダの選択"));
  EXPECT_EQ(bi.ulFlags, platform::BIF_RETURNONLYFSDIRS);
  // Checked after all four calls, so the choice without a path is covered as well as the ordinary
  // ones.
  EXPECT_EQ(fake_.dialogs.item_lists_held, 0) << "an item ID list was not released";
}

// ShowHelp compares Flg with 1 and does not test for non-zero as ShowFont does: 2 and -1 send
// HELP_QUIT, just like 0.
TEST_F(DialogsTest, HelpContentsOnlyForExactlyOne) {
  const std::string frame = std::to_string(Frame().hWnd());
  Dlg().Help_File(u"/opt/help/Tazel.hlp");
  const struct {
    std::int16_t flg;
    UINT command;
  } cases[] = {{0, platform::HELP_QUIT},
               {1, platform::HELP_CONTENTS},
               {2, platform::HELP_QUIT},
               {-1, platform::HELP_QUIT}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Dlg().ShowHelp(c.flg));
    EXPECT_EQ(fake_.calls.back(), "WinHelpA(" + frame + ", \"/opt/help/Tazel.hlp\", " +
                                      std::to_string(c.command) + ", 0)")
        << "Flg " << c.flg;
  }

  // The menu command names its own file in AppDir, replacing the Help_File set above, and sends 3,
  // the value of HELP_CONTENTS.
  Frame().SPop_1(8).InputClick();
  EXPECT_EQ(fake_.calls.back(), "WinHelpA(" + frame + ", \"" +
                                    text::ToAnsi(platform::JoinPath(AppDir, u"Tazel.hlp")) +
                                    "\", 3, 0)");
}

}  // namespace
}  // namespace tz::testing
