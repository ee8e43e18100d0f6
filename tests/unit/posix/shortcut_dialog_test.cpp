// The shortcut dialog: how it opens, OK's tests in their order, and its life cycle.
#include "shortcut/shortcut_dialog.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/fake/fake_dialog_script.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "shortcut/create_shortcut.h"
#include "shortcut/cshelllink.h"
#include "shortcut/form_sc.h"
#include "shortcut_support.h"

namespace tz::testing {
namespace {

// Box style by which FieldMessages tells the dialog's own complaints from the other boxes, such as
// the writer's question.
constexpr int kFieldError = 4112;
const Text kNameMessage = u"ショートカット名を指定してください。";
const Text kNoFolderMessage = u"フォルダを指定してください。";
const Text kFolderMissingMessage = u"フォルダが存在しません。";
const Text kFileMissingMessage = u"ファイルが存在しません。";
// Asked by the writer once the dialog's own tests have passed, so seeing this prompt proves that
// OK accepted the fields.
const Text kQuestion = u"ｼｮｰﾄｶｯﾄを作成します。\r\nよろしいですか？";

// A started program with its own home folder, so that a shortcut written goes there.
class ShortcutDialogTest : public ShortcutTest {
 protected:
  void SetUp() override {
    // Saved before a test runs because tests change the current folder, both directly and through
    // the open dialog; TearDown puts it back so that the change does not reach the next test.
    previous_folder_ = platform::CurrentFolder();
    Start();
    // The writer's question is answered No unless a test says otherwise: nothing is written.
    fake_.message_box_answers.assign(8, platform::vbNo);
  }
  void TearDown() override { platform::SetCurrentFolder(previous_folder_); }
  // Opens the dialog from the frame's popup menu.
  Form_SC& Open() {
    // Goes through the menu item, as a user would. The reference is good until the dialog closes,
    // since closing empties ShortcutWindow; after that a test may look at ShortcutWindow but not
    // at the form. While a dialog is open, a second call gives the same form.
    Frame().SPop_1(6).InputClick();
    return *ShortcutWindow;
  }
  // Builds the path without looking at the disk, so it also serves for missing files and for
  // patterns such as "*.TZD". An empty name gives the temporary folder with a trailing separator.
  Text PathOf(const std::string& name) const { return text::FromUtf8((temp_dir_ / name).string()); }
  void MakeFile(const std::string& name) const { std::ofstream(temp_dir_ / name) << "x"; }
  void MakeFolder(const std::string& name) const {
    std::filesystem::create_directory(temp_dir_ / name);
  }
  // The prompts of the field messages shown so far.
  std::vector<Text> FieldMessages() const {
    std::vector<Text> prompts;
    for (const fake::MessageBoxCall& box : fake_.message_boxes) {
      // The title is checked on all boxes, also on those that the style test then leaves out of
      // the result.
      EXPECT_EQ(box.title, u"The Tazel");
      if (box.style == kFieldError) prompts.push_back(box.prompt);
    }
    return prompts;
  }
  // Types the fields as a user does and selects the place.
  static void Fill(Form_SC& form, const Text& name, int place, const Text& folder,
                   const Text& file) {
    form.Txt_Name.InputText(name);
    // The place is clicked before the folder is typed because Txt_Place is enabled for place 2 and
    // disabled for 0 and 1. Callers that choose 0 or 1 pass an empty folder.
    form.Op_Place(place).InputClick();
    form.Txt_Place.InputText(folder);
    form.Txt_File.InputText(file);
  }

  Text previous_folder_;
};

TEST_F(ShortcutDialogTest, OpensCentredWithTheDesktopSelectedAndTheFocusOnOK) {
  Form_SC& form = Open();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Caption(), u"ｼｮｰﾄｶｯﾄの作成");
  // 5130 x 4710 client twips and 8 pixels of border at 15 twips per pixel.
  EXPECT_EQ(form.Width(), 5250);
  // The screen is 1024 x 768 pixels, or 15360 x 11520 twips, so the dialog lands at (15360 - 5250)
  // / 2 = 5055 and (11520 - 4830) / 2 = 3345.
  EXPECT_EQ(form.Left(), (15360 - 5250) / 2);
  EXPECT_EQ(form.Top(), (11520 - 4830) / 2);
  EXPECT_EQ(form.Icon(), Frame().Icon());
  EXPECT_TRUE(form.Op_Place(0).Value());
  EXPECT_FALSE(form.Op_Place(1).Value());
  EXPECT_FALSE(form.Op_Place(2).Value());
  // The folder box and its browse button belong to place 2, so they start disabled while the
  // desktop is selected.
  EXPECT_FALSE(form.Txt_Place.Enabled());
  EXPECT_FALSE(form.Btn_Place.Enabled());
  EXPECT_TRUE(form.Txt_Name.GetText().empty());
  EXPECT_EQ(form.ActiveControl(), &form.Btn_OK(0));

  // Close leaves the system menu, then both browse buttons keep their captions on one line.
  const auto handle = [](const forms::Control& c) { return std::to_string(c.hWnd()); };
  const std::string place = handle(form.Btn_Place), file = handle(form.Btn_File);
  // The whole list is compared, so an extra, missing or reordered call fails. The handles are put
  // into the expected strings because they differ from run to run of the dialog, and the menu
  // handle is expected to be 0x10000 plus the window's own.
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{
                             "GetSystemMenu(" + handle(form) + ", 0)",
                             "RemoveMenu(" + std::to_string(0x10000 + form.hWnd()) + ", 61536, 0)",
                             "GetWindowLongA(" + place + ", -16)",
                             "SetWindowLongA(" + place + ", -16, 0)",
                             "GetWindowLongA(" + file + ", -16)",
                             "SetWindowLongA(" + file + ", -16, 0)",
                         }));

  // Pressing the focused button at once runs OK, which refuses the empty name.
  static_cast<forms::CommandButton*>(form.ActiveControl())->InputClick();
  // An empty name stops OK with a single message, and the focus moves from the button to the box
  // that needs correcting.
  EXPECT_EQ(FieldMessages(), std::vector<Text>{kNameMessage});
  EXPECT_EQ(form.ActiveControl(), &form.Txt_Name);
}

// The outer size less the screen, rounded halves to even, then halved toward zero.
TEST_F(ShortcutDialogTest, CentringRoundsTheDifferenceThenHalvesTowardZero) {
  struct Case {
    float twips_per_pixel;
    int non_client_pixels;
    int screen_width, screen_height;
    float left, top;
  };
  // The second row shows that rounding comes before halving: its width is 5130 + 7 x 7.5 = 5182.5,
  // the difference 7680 - 5182.5 = 2497.5, and halving that unrounded would give 1248 instead of
  // 1249. The last row shows the direction of the halving: -735 / 2 = -367.5 becomes -367, where
  // rounding down would give -368.
  const Case cases[] = {
      // 7.5 twips per pixel (192 dpi), kept unrounded: 7.5 x 1024 = 7680 less 5197.5 = 2482.5
      // -> 2482 -> 1241; 7.5 x 768 = 5760 less 4777.5 = 982.5 -> 982 -> 491.
      {7.5f, 9, 1024, 768, 1241, 491},
      // 2497.5 -> 2498 -> 1249 and 997.5 -> 998 -> 499.
      {7.5f, 7, 1024, 768, 1249, 499},
      // A screen narrower than the dialog: 4515 - 5250 = -735 -> -367.
      {15, 8, 301, 768, -367, 3345},
  };
  for (const Case& c : cases) {
    // The metrics are set before Start so that the program and the dialog both come up under them.
    fake_.twips_per_pixel_x = fake_.twips_per_pixel_y = c.twips_per_pixel;
    fake_.non_client_pixels = c.non_client_pixels;
    fake_.screen_width_pixels = c.screen_width;
    fake_.screen_height_pixels = c.screen_height;
    Start();
    Form_SC& form = Open();
    EXPECT_EQ(form.Left(), c.left) << c.twips_per_pixel;
    EXPECT_EQ(form.Top(), c.top) << c.twips_per_pixel;
    // An open dialog keeps its position when it is shown again, so it must be unloaded for the
    // next row to be centred afresh.
    UnloadShortcutDialog();
  }
}

// The dialog opens centred on the monitor that holds the most of the frame window.
TEST_F(ShortcutDialogTest, CentredOnTheMonitorOfTheFrame) {
  // A 1024 x 768 primary to the right of a 1920 x 1080 monitor.
  fake_.monitors = {{1920, 0, 1024, 768}, {0, 0, 1920, 1080}};
  Start();
  // Positions and sizes are in pixels. A frame at 1800, 900 begins below the 768 rows of the
  // primary, so the left monitor alone holds part of it. One at 1900 has just 20 columns on the
  // left monitor, which ends at 1920.
  const struct {
    int frame_left, frame_top;
    int monitor_left, monitor_width, monitor_height;
  } cases[] = {
      {2291, 293, 1920, 1024, 768},  // the default frame, on the primary
      {100, 100, 0, 1920, 1080},     {1800, 900, 0, 1920, 1080},  // mostly on the left monitor
      {1900, 100, 1920, 1024, 768},                               // mostly on the primary
      {5000, 5000, 1920, 1024, 768},                              // on none: the primary
  };
  for (const auto& c : cases) {
    // Move takes twips, 15 to the pixel here.
    Frame().Move(static_cast<float>(c.frame_left * 15), static_cast<float>(c.frame_top * 15));
    Form_SC& form = Open();
    // The monitor's own left edge is added after the centring. On the primary that is 1920 x 15 =
    // 28800 plus (15360 - 5250) / 2 = 5055, so 33855; on the left monitor it is 0 plus (28800 -
    // 5250) / 2 = 11775. Both monitors start at row 0, so the top needs no such offset.
    EXPECT_EQ(form.Left(),
              c.monitor_left * 15 + std::trunc((c.monitor_width * 15 - form.Width()) / 2))
        << c.frame_left;
    EXPECT_EQ(form.Top(), std::trunc((c.monitor_height * 15 - form.Height()) / 2)) << c.frame_left;
    form.Btn_OK(1).InputClick();  // an open dialog would stay where it is
  }
}

TEST_F(ShortcutDialogTest, OKTestsTheFieldsInOrder) {
  MakeFolder("links");
  MakeFolder(".hidden-folder");
  MakeFile("plain.txt");
  MakeFile("TData01.tzd");
  MakeFile(".hidden.tzd");
  struct Case {
    const char* what;
    Text name;
    int place;
    Text folder, file;
    Text message;  // empty when every test passes
    // A pointer to member names the box that should get the focus before any form exists; it is
    // applied to the new form of each row. It is null in the rows that pass, where the form is
    // gone by the time of the checks.
    forms::TextBox Form_SC::*focus;
  };
  const Text tzd = PathOf("TData01.tzd");
  // Names starting with a dot count as hidden and are reported as missing, for folders and data
  // files alike. The pattern row also shows that case is ignored, as "*.TZD" finds TData01.tzd. An
  // ordinary file passes as the folder at this stage; it is the writer that fails on it later, as
  // OKHandsTheTrimmedFieldsToTheWriter shows.
  const Case cases[] = {
      {"a name of spaces", u"   ", 0, u"", u"", kNameMessage, &Form_SC::Txt_Name},
      {"no folder", u"F", 2, u"", tzd, kNoFolderMessage, &Form_SC::Txt_Place},
      {"a folder of spaces", u"F", 2, u"   ", tzd, kNoFolderMessage, &Form_SC::Txt_Place},
      {"a missing folder", u"F", 2, PathOf("nowhere"), u"", kFolderMissingMessage,
       &Form_SC::Txt_Place},
      {"a hidden folder", u"F", 2, PathOf(".hidden-folder"), u"", kFolderMissingMessage,
       &Form_SC::Txt_Place},
      {"a folder", u"F", 2, PathOf("links"), u"", u"", nullptr},
      {"a folder with a trailing separator", u"F", 2, PathOf("links/"), u"", u"", nullptr},
      {"an ordinary file as the folder", u"F", 2, PathOf("plain.txt"), u"", u"", nullptr},
      {"a missing data file", u"F", 0, u"", PathOf("TData02.tzd"), kFileMissingMessage,
       &Form_SC::Txt_File},
      {"a folder as the data file", u"F", 1, u"", PathOf("links"), kFileMissingMessage,
       &Form_SC::Txt_File},
      {"a hidden data file", u"F", 0, u"", PathOf(".hidden.tzd"), kFileMissingMessage,
       &Form_SC::Txt_File},
      {"a pattern that matches", u"F", 0, u"", PathOf("*.TZD"), u"", nullptr},
      {"a pattern that matches nothing", u"F", 0, u"", PathOf("*.bmp"), kFileMissingMessage,
       &Form_SC::Txt_File},
      {"a bare name in the current folder", u"F", 0, u"", u"TData01.tzd", u"", nullptr},
      {"no data file", u"F", 0, u"", u"", u"", nullptr},
  };
  // The row with the bare name TData01.tzd is resolved against the current folder, so the test
  // cannot go on if this fails.
  ASSERT_TRUE(platform::SetCurrentFolder(PathOf("")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each row so that the prompts compared below come from this row alone.
    fake_.message_boxes.clear();
    Form_SC& form = Open();
    Fill(form, c.name, c.place, c.folder, c.file);
    form.Btn_OK(0).InputClick();
    // Six rows reach the question, within the eight No answers that SetUp lays in. More passing
    // rows than that would need more answers.
    if (c.message.empty()) {
      EXPECT_EQ(Prompts(), std::vector<Text>{kQuestion}) << "the writer asks";
      EXPECT_EQ(ShortcutWindow.get(), nullptr) << "the dialog closes after a No";
    } else {
      EXPECT_EQ(FieldMessages(), std::vector<Text>{c.message});
      ASSERT_NE(ShortcutWindow.get(), nullptr) << "a failing test leaves the dialog open";
      EXPECT_EQ(form.ActiveControl(), &(form.*c.focus));
      // A refused dialog is still open, so it is unloaded here to give the next row a new one.
      UnloadShortcutDialog();
    }
  }
  // Two rows name this folder and get as far as the writer, so an empty folder shows that the No
  // was respected.
  EXPECT_EQ(Entries(temp_dir_ / "links"), std::set<std::string>{}) << "No writes nothing";
}

// The writer gets the trimmed texts; the dialog closes after its outcome, success or failure.
TEST_F(ShortcutDialogTest, OKHandsTheTrimmedFieldsToTheWriter) {
  MakeFolder("links");
  MakeFile("TData01.tzd");
  MakeFile("plain.txt");
  ASSERT_TRUE(platform::SetCurrentFolder(PathOf("")));
  // The first folder is valid once its spaces are trimmed. The second passes the dialog's test but
  // is an ordinary file, so the writer cannot put a link in it, which gives the failure outcome.
  const struct {
    Text folder;
    Text outcome;
  } cases[] = {
      {u"  " + PathOf("links") + u"  ", u"ｼｮｰﾄｶｯﾄを登録しました。"},
      {PathOf("plain.txt"), u"ｼｮｰﾄｶｯﾄの作成に失敗しました。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::ToUtf8(c.folder));
    fake_.message_boxes.clear();
    // Replaces the No answers from SetUp with one Yes, enough for the one question of each round.
    fake_.message_box_answers = {platform::vbYes};
    Form_SC& form = Open();
    Fill(form, u"  Frame  ", 2, c.folder, u"  TData01.tzd  ");
    form.Btn_OK(0).InputClick();
    EXPECT_EQ(Prompts(), (std::vector<Text>{kQuestion, c.outcome}));
    EXPECT_EQ(ShortcutWindow.get(), nullptr);
    // The window pointer and the ShortcutDialog pointer are separate, and both must be empty after
    // the dialog closes.
    EXPECT_EQ(ShortcutDialog, nullptr);
  }
  // The name typed as "  Frame  " must give Frame.lnk with no spaces in it. The link can come only
  // from the first round, since the second round's folder is plain.txt.
  const Text link = PathOf("links/Frame.lnk");
  Text exe, dir, arguments, icon;
  std::int32_t icon_index = 0, show = 0;
  ASSERT_TRUE(cShellLink().GetShellLinkInfo(link, exe, dir, arguments, icon, icon_index, show));
  EXPECT_EQ(arguments, u"TData01.tzd");
}

// The desktop and the startup folder are looked up for the dialog's window.
TEST_F(ShortcutDialogTest, TheWriterFindsTheUserFoldersForTheOpenDialog) {
  fs::create_directories(Home() / "Desktop");
  RecordingShell shell;
  UseShell(&shell);
  for (int place : {0, 1}) {
    fake_.message_box_answers = {platform::vbYes};
    Form_SC& form = Open();
    // The expected call is built while the dialog is open, because OK closes it and the form with
    // its handle is then gone. Folder number 0 goes with the desktop and 7 with the startup
    // folder.
    const std::string call = "SHGetSpecialFolderLocation(" + std::to_string(form.hWnd()) + ", " +
                             (place == 0 ? "0" : "7") + ")";
    Fill(form, u"Frame", place, u"", u"");
    form.Btn_OK(0).InputClick();
    // Searches the recorded calls instead of comparing the whole list, as calls from the earlier
    // round and other shell calls may be in it too.
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), call), shell.calls.end()) << call;
  }
  EXPECT_TRUE(fs::exists(Home() / "Desktop/Frame.lnk"));
  EXPECT_TRUE(fs::exists(Home() / ".config/autostart/Frame.lnk"));
}

TEST_F(ShortcutDialogTest, TrimmingDoneBeforeAFailingTestStaysInTheBoxes) {
  Form_SC& form = Open();
  // OK trims a box and writes the text back just before testing it, so how far it got can be read
  // from the boxes: the name and the folder are trimmed, then the missing folder stops it.
  Fill(form, u"  Frame  ", 2, u"  " + PathOf("nowhere") + u"  ", u"  TData01.tzd  ");
  form.Btn_OK(0).InputClick();
  EXPECT_EQ(FieldMessages(), std::vector<Text>{kFolderMissingMessage});
  EXPECT_EQ(form.Txt_Name.GetText(), u"Frame");
  EXPECT_EQ(form.Txt_Place.GetText(), PathOf("nowhere"));
  EXPECT_EQ(form.Txt_File.GetText(), u"  TData01.tzd  ") << "not reached, not trimmed";
}

TEST_F(ShortcutDialogTest, TheDisabledFolderBoxIsIgnoredForTheDesktopAndTheStartupFolder) {
  for (int place : {0, 1}) {
    SCOPED_TRACE(place);
    fake_.message_boxes.clear();
    Form_SC& form = Open();
    // Place 2 is chosen first so that the folder box is enabled for typing; the click below then
    // disables it with a bad folder still inside.
    Fill(form, u"Frame", 2, u"  no such folder  ", u"");
    EXPECT_TRUE(form.Txt_Place.Enabled());
    EXPECT_TRUE(form.Btn_Place.Enabled());
    form.Op_Place(place).InputClick();
    EXPECT_FALSE(form.Txt_Place.Enabled());
    EXPECT_FALSE(form.Btn_Place.Enabled());
    EXPECT_EQ(form.Txt_Place.GetText(), u"  no such folder  ");
    // With place 2 this text would be refused as a missing folder. For places 0 and 1 it is not
    // tested, and the default No to the writer's question closes the dialog.
    form.Btn_OK(0).InputClick();
    EXPECT_EQ(FieldMessages(), std::vector<Text>{});
    EXPECT_EQ(ShortcutWindow.get(), nullptr);
  }
}

// Chosen again, the open dialog comes back to the user, centred again.
TEST_F(ShortcutDialogTest, ShowingAgainWhileOpenPreparesTheDialogAndKeepsTheTexts) {
  Form_SC& form = Open();
  EXPECT_EQ(fake_.windows[form.hWnd()].brought_to_front, 0);
  Fill(form, u"Frame", 2, u"/tmp", u"TData01.tzd");
  form.Txt_File.SetFocus();
  const float left = form.Left(), top = form.Top();
  form.InputMoved(30, 40);
  ASSERT_NE(form.Left(), left);

  EXPECT_EQ(&Open(), &form);
  EXPECT_EQ(form.Left(), left);
  EXPECT_EQ(form.Top(), top);
  EXPECT_EQ(fake_.windows[form.hWnd()].brought_to_front, 1);
  EXPECT_TRUE(form.Op_Place(0).Value());
  EXPECT_FALSE(form.Op_Place(2).Value());
  EXPECT_FALSE(form.Txt_Place.Enabled());
  EXPECT_FALSE(form.Btn_Place.Enabled());
  EXPECT_EQ(form.Txt_Name.GetText(), u"Frame");
  EXPECT_EQ(form.Txt_Place.GetText(), u"/tmp");
  EXPECT_EQ(form.Txt_File.GetText(), u"TData01.tzd");
  EXPECT_EQ(form.ActiveControl(), &form.Txt_File) << "the focus stays where it was";
}

// A name the writer refuses after its question (a system autostart entry's, or too long for the
// launcher) leaves the dialog open with the focus in the name box, as a failing field does.
TEST_F(ShortcutDialogTest, NameTheWriterRefusesLeavesTheDialogOpen) {
  const fs::path system = temp_dir_ / "xdg";
  fs::create_directories(system / "autostart");
  std::ofstream(system / "autostart" / "xscreensaver.desktop") << "[Desktop Entry]\n";
  setenv("XDG_CONFIG_DIRS", system.c_str(), 1);
  MakeFolder("links");
  for (const Text& name : {Text(u"xscreensaver"), Text(248, u'n')}) {
    fake_.message_boxes.clear();
    fake_.message_box_answers = {platform::vbYes};
    Form_SC& form = Open();
    Fill(form, name, name.size() == 248 ? 2 : 1, PathOf("links"), u"");
    form.Btn_OK(0).InputClick();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(fake_.message_boxes[1].style, kFieldError);
    ASSERT_EQ(ShortcutWindow.get(), &form) << "the dialog stays open";
    EXPECT_EQ(form.ActiveControl(), &form.Txt_Name);
    UnloadShortcutDialog();
  }
  EXPECT_TRUE(Entries(temp_dir_ / "links").empty());
}

TEST_F(ShortcutDialogTest, CancelClosesWithoutATestAndTheNextDialogIsEmpty) {
  Form_SC& form = Open();
  // Taken before the click, since the form no longer exists once Cancel has closed the dialog.
  const HWND window = form.hWnd();
  // The blank name, the empty folder and the missing file would each fail a test of OK, so any
  // test run by Cancel would show up as a message box.
  Fill(form, u"   ", 2, u"", u"missing");
  form.Btn_OK(1).InputClick();
  EXPECT_TRUE(fake_.message_boxes.empty());
  EXPECT_EQ(ShortcutWindow.get(), nullptr);
  EXPECT_EQ(fake_.windows.count(window), 0u) << "the window is gone";

  // This is a new form, not the old one shown again, so the texts typed before Cancel are gone and
  // the focus is back on OK.
  Form_SC& next = Open();
  EXPECT_TRUE(next.Txt_Name.GetText().empty());
  EXPECT_TRUE(next.Txt_Place.GetText().empty());
  EXPECT_TRUE(next.Txt_File.GetText().empty());
  EXPECT_EQ(next.ActiveControl(), &next.Btn_OK(0));
}

TEST_F(ShortcutDialogTest, BrowseButtonsFillTheirBoxesAndACancelKeepsThem) {
  MakeFolder("links");
  MakeFolder("elsewhere");
  MakeFile("elsewhere/TData07.tzd");
  Form_SC& form = Open();
  form.Txt_Name.InputText(u"Frame");
  form.Op_Place(2).InputClick();
  // Each queue holds one answer per round: a path for the first, and no value, meaning cancelled,
  // for the second. The same expectations hold in both rounds because a cancel must leave the
  // boxes as the first round filled them.
  fake_.dialogs.folders = {PathOf("links"), std::nullopt};
  fake_.dialogs.files = {PathOf("elsewhere/TData07.tzd"), std::nullopt};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "chosen" : "cancelled");
    form.Btn_Place.InputClick();
    form.Btn_File.InputClick();
    EXPECT_EQ(form.Txt_Place.GetText(), PathOf("links"));
    EXPECT_EQ(form.Txt_File.GetText(), u"TData07.tzd") << "the name without its folder";
  }

  using namespace std::string_literals;
  ASSERT_EQ(fake_.dialogs.folder_dialogs.size(), 2u);
  // Index 0 is the request of the first round; the sizes are asserted first so that this element
  // surely exists.
  const platform::BROWSEINFO& folder = fake_.dialogs.folder_dialogs[0];
  EXPECT_EQ(folder.hwndOwner, form.hWnd());
  EXPECT_EQ(folder.lpszTitle, text::ToAnsi(u"ｼｮｰﾄｶｯﾄの作成フォルダ"));
  ASSERT_EQ(fake_.dialogs.open_dialogs.size(), 2u);
  const platform::OPENFILENAME& open = fake_.dialogs.open_dialogs[0];
  EXPECT_EQ(open.hwndOwner, form.hWnd());
  // The s suffix keeps the null characters that separate the parts of the filter. Without it the
  // text would end at the first null, after "(*.tzd)", and the pattern would be lost.
  EXPECT_EQ(open.lpstrFilter, text::ToAnsi(u"Tazelﾃﾞｰﾀ (*.tzd)\0*.tzd\0\0"s));
  EXPECT_EQ(open.nFilterIndex, 1u);
  EXPECT_EQ(open.lpstrInitialDir, text::ToAnsi(AppDir));
  EXPECT_EQ(open.lpstrTitle, text::ToAnsi(u"Tazelﾃﾞｰﾀの参照"));

  // The open dialog made the chosen file's folder the current one, so its bare name passes.
  form.Btn_OK(0).InputClick();
  // The file lies in "elsewhere", not in the chosen "links" folder, so acceptance of the bare name
  // depends on the current folder.
  EXPECT_EQ(FieldMessages(), std::vector<Text>{});
  EXPECT_EQ(ShortcutWindow.get(), nullptr);
}

TEST_F(ShortcutDialogTest, TheDialogClosesWithTheProgram) {
  Open();
  // Ends the program from the frame's popup menu with the dialog still open; the dialog must be
  // unloaded, not left behind as a loaded form.
  Frame().SPop_1(10).InputClick();
  EXPECT_EQ(ShortcutWindow.get(), nullptr);
  EXPECT_TRUE(fake_.ended);
}

// Closing the frame through the window system is the exit command, which closes the dialog too.
TEST_F(ShortcutDialogTest, ClosingTheFrameThroughTheWindowSystemClosesTheDialog) {
  Open();
  Frame().InputClosed();
  EXPECT_EQ(ShortcutWindow.get(), nullptr);
  EXPECT_TRUE(fake_.ended);
}

}  // namespace
}  // namespace tz::testing
