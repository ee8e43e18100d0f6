// The common dialog object's open and save dialogs, its owner font, and the program's three file
// choosers, on the fake backend.
#include "dialogs/ccomdlg.h"
#include "dialogs/file_choosers.h"
#include "fixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/runtime.h"

namespace tz {

// Follows a path through the file choosers: from the caller's variable to the record handed to the
// open or save dialog, and from the dialog's answer back to the variable and to File_Name and
// File_Title. Answers are queued in fake_.dialogs.files before each call, and a std::nullopt or an
// empty queue is a cancel. The records stay in open_dialogs and save_dialogs for checking
// afterwards. This accessor lets the tests call cComDlg::CutAtNull directly. Tests that switch the
// code page must restore it, because the setting outlives the test.
struct cComDlgTestAccess {
  static Text CutAtNull(Text text) { return cComDlg::CutAtNull(std::move(text)); }
};

namespace testing {
namespace {

using namespace std::string_literals;

// A file buffer as the dialogs are handed it: `content`, a NUL, spaces up to 256 characters.
std::string Buffer(const std::string& content) {
  // The content may have at most 255 bytes, or the subtraction wraps around. 15 bytes give 15 + 1
  // + 240 = 256, and an empty content gives a NUL and 255 spaces.
  return content + '\0' + std::string(255 - content.size(), ' ');
}

// Pairs of description and pattern, each ended by a NUL, with one more NUL closing the list. The s
// suffix is needed: without it the string would end at the first NUL.
const std::string kPictureFilter =
    "ﾋﾟｸﾁｬｰﾌｧｲﾙ (*.bmp;*.jpg;*.jpeg;*.wmf)\0*.bmp;*.jpg;*.jpeg;*.wmf\0"
    "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)\0*.bmp\0"
    "JPEGﾌｧｲﾙ (*.jpg;*.jpeg)\0*.jpg;*.jpeg\0"
    "ﾒﾀﾌｧｲﾙ (*.wmf)\0*.wmf\0"
    "その他の画像 (*.png;*.gif;*.webp;*.heic;*.heif;*.avif;*.tif;*.tiff)\0"
    "*.png;*.gif;*.webp;*.heic;*.heif;*.avif;*.tif;*.tiff\0"
    "すべてのﾌｧｲﾙ (*.*)\0*.*\0\0"s;

class FileDialogsTest : public ProgramTest {
 protected:
  // The dialog object is left without a Form call here: the choosers run straight after Start, and
  // tests that use cComDlg directly call Form themselves.
  void SetUp() override { Start(); }
  std::string AppDirBytes() { return text::ToAnsi(AppDir); }
  // Valid only after a dialog has opened, since back() on an empty list is undefined. The same
  // holds for LastSave.
  platform::OPENFILENAME& LastOpen() { return fake_.dialogs.open_dialogs.back(); }
  platform::OPENFILENAME& LastSave() { return fake_.dialogs.save_dialogs.back(); }
};

// The order shows in the first two cases. Spaces after the NUL are trimmed before the cut, but
// spaces in front of it are shielded by the NUL and survive.
TEST(CutAtNullTest, TrimsThenCutsAtTheFirstNul) {
  const struct {
    Text in, out;
  } cases[] = {
      {u"  /a.bmp\0   "s, u"/a.bmp"},
      {u"abc \0"s, u"abc "},  // the spaces in front of the NUL stay: trimming came first
      {u"  no nul  ", u"no nul"},
      {u"", u""},
      {u"\0abc"s, u""},
      {u"\u3000x\0"s, u"\u3000x"},  // the ideographic space is not trimmed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cComDlgTestAccess::CutAtNull(c.in), c.out) << text::ToUtf8(c.in);
  }
}

// A file directly below the root gives an empty result, just like a bare name, because nothing
// stands before the last separator. A trailing separator counts too: "/a/b/" gives "/a/b".
TEST(GetParentFolderTest, TextBeforeTheLastSeparatorTrimmed) {
  const struct {
    Text in, out;
  } cases[] = {
      {u"pic.bmp", u""},
      {Native(u"/pic.bmp"), u""},
      {Native(u"/a/b.bmp"), Native(u"/a")},
      {Native(u"/a/b/"), Native(u"/a/b")},
      {Native(u" /a /b.bmp"), Native(u"/a")},
      // ソ is 0x83 0x5C in code page 932, the byte of the Windows separator; ⼯ (U+2F2F) holds
      // the byte of "/" twice in UTF-16. Neither is a separator.
      {Native(u"/写真/ソ.bmp"), Native(u"/写真")},
      {Native(u"/a/ソ\\b.bmp"), Native(u"/a")},
      {Native(u"/x/⼯.bmp"), Native(u"/x")},
  };
  // The code page is global, so it is saved here and restored after the loops. The checks are
  // EXPECT and not ASSERT, so a failed case cannot return early and skip the restoring.
  const std::string locale_page = text::CodePage();
  // Running the same cases under both pages shows that the split does not depend on how a
  // character is encoded.
  for (const char* page : {"UTF-8", "CP932"}) {
    text::SetCodePage(page);
    for (const auto& c : cases) {
      // Where the backslash is the separator, the case of a backslash in a name is moot.
      if (platform::kPathSeparator == u'\\' && c.in.find(u"ソ\\") != Text::npos) continue;
      EXPECT_EQ(GetParentFolder(c.in), c.out) << page << ": " << text::ToUtf8(c.in);
    }
  }
  text::SetCodePage(locale_page);
}

// Kind 0 selects the picture dialog. The argument is used both ways: its folder chooses where the
// dialog starts, and the chosen path replaces it.
TEST_F(FileDialogsTest, PictureOpenDialogRecord) {
  fake_.dialogs.files.push_back(Native(u"/pics/a.bmp"));
  BrowseForOpenFile(PicturePath, 0);

  ASSERT_EQ(fake_.dialogs.open_dialogs.size(), 1u);
  const platform::OPENFILENAME& ofn = LastOpen();
  EXPECT_EQ(ofn.lStructSize, 76u);
  EXPECT_EQ(ofn.hwndOwner, Frame().hWnd());
  EXPECT_EQ(ofn.hInstance, platform::App().AppInstance());
  // Compared as whole strings, embedded NULs included, so a missing separator between two entries
  // fails the test.
  EXPECT_EQ(ofn.lpstrFilter, kPictureFilter);
  EXPECT_FALSE(ofn.lpstrCustomFilter.has_value());
  EXPECT_EQ(ofn.nMaxCustFilter, 0u);
  EXPECT_EQ(ofn.nFilterIndex, 1u);
  EXPECT_EQ(ofn.lpstrFile, Buffer(""));
  EXPECT_EQ(ofn.nMaxFile, 256u);
  EXPECT_EQ(ofn.lpstrFileTitle, Buffer(""));
  EXPECT_EQ(ofn.nMaxFileTitle, 256u);
  EXPECT_EQ(ofn.lpstrInitialDir, AppDirBytes());
  EXPECT_EQ(ofn.lpstrTitle, "絵の参照");
  EXPECT_EQ(ofn.Flags, 530436u);
  EXPECT_FALSE(ofn.lpstrDefExt.has_value());
  EXPECT_EQ(ofn.lCustData, 0);

  EXPECT_EQ(PicturePath, Native(u"/pics/a.bmp"));
  EXPECT_EQ(ComDlg->File_Title(), u"a.bmp");
}

// Titles cross as the boundary's text (the code page on Linux, UTF-8 for the wide calls on
// Windows); file names as the file system holds them.
TEST_F(FileDialogsTest, TitlesCrossInTheCodePageAndFileNamesAsOnDisk) {
  const std::string locale_page = text::CodePage();
  // The page must be set before the chooser runs, because the record's strings are converted
  // during the call.
  text::SetCodePage("CP932");
  PicturePath = Native(u"/写真/前.bmp");
  fake_.dialogs.files.push_back(Native(u"/写真/ソ.bmp"));
  BrowseForOpenFile(PicturePath, 0);
  // Converted while CP932 is still set, so that the expected bytes are made under the same page as
  // the record's.
  const std::string folder = text::ToFileName(Native(u"/写真"));
  text::SetCodePage(locale_page);

  // 絵の参照
#ifdef _WIN32
  EXPECT_EQ(LastOpen().lpstrTitle, "\xe7\xb5\xb5\xe3\x81\xae\xe5\x8f\x82\xe7\x85\xa7");
#else
  // Four characters of two bytes each in CP932, where UTF-8 needs three bytes for each.
  EXPECT_EQ(LastOpen().lpstrTitle, "\x8a\x47\x82\xcc\x8e\x51\x8f\xc6");
#endif
  EXPECT_EQ(LastOpen().lpstrInitialDir, folder);
  EXPECT_EQ(PicturePath, Native(u"/写真/ソ.bmp")) << "ソ ends in the byte of a backslash";
  EXPECT_EQ(ComDlg->File_Title(), u"ソ.bmp");
}

// Only a path with a non-empty parent folder moves the start. "pic.bmp" and "/pic.bmp" have none,
// so they start in AppDir as the empty path does.
TEST_F(FileDialogsTest, OpenDialogStartsInThePathsFolderElseInAppDir) {
  const struct {
    Text path;
    std::string start;  // empty: AppDir
  } cases[] = {
      {u"", ""},
      {u"pic.bmp", ""},
      {Native(u"/pic.bmp"), ""},
      {Native(u"/a/b.bmp"), NativeBytes("/a")},
      {Native(u"/写真/ソ.tzd"), NativeBytes("/写真")},
  };
  for (const std::int16_t kind : {0, 1}) {
    for (const auto& c : cases) {
      // The chooser overwrites its argument, so each call gets its own copy and the case can be
      // used again for the other kind.
      Text path = c.path;
      fake_.dialogs.files.push_back(Native(u"/chosen/x.tzd"));
      BrowseForOpenFile(path, kind);
      EXPECT_EQ(LastOpen().lpstrInitialDir, c.start.empty() ? AppDirBytes() : c.start)
          << "kind " << kind << ": " << text::ToUtf8(c.path);
      EXPECT_EQ(path, Native(u"/chosen/x.tzd"));
    }
  }
}

// Kind is tested for zero, not for 1: -1 and 2 also open the frame data dialog. The old path
// supplies only the starting folder; its file name does not reach lpstrFile.
TEST_F(FileDialogsTest, FrameDataOpenDialogForEveryNonZeroKind) {
  for (const std::int16_t kind : {1, -1, 2}) {
    DataFilePath = platform::JoinPath(AppDir, u"TData03.tzd");
    fake_.dialogs.files.push_back(platform::JoinPath(AppDir, u"TData01.tzd"));
    BrowseForOpenFile(DataFilePath, kind);
    const platform::OPENFILENAME& ofn = LastOpen();
    EXPECT_EQ(ofn.lpstrFilter, "Tazelﾃﾞｰﾀ (*.tzd)\0*.tzd\0\0"s) << kind;
    EXPECT_EQ(ofn.lpstrTitle, "Tazelﾃﾞｰﾀの参照") << kind;
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(ofn.lpstrInitialDir, AppDirBytes());
    EXPECT_EQ(ofn.lpstrFile, Buffer("")) << "the open dialog proposes no file";
    EXPECT_EQ(ofn.Flags, 530436u);
    EXPECT_EQ(DataFilePath, platform::JoinPath(AppDir, u"TData01.tzd"));
  }
}

// Unlike the open dialog, this one puts the current DataFilePath into the file buffer and passes a
// default extension. An empty path still gives a well-formed buffer that starts with a NUL.
TEST_F(FileDialogsTest, SaveDialogRecordWithAndWithoutProposal) {
  for (const Text& proposal : {platform::JoinPath(AppDir, u"TData03.tzd"), Text()}) {
    DataFilePath = proposal;
    // Cleared in each pass, so the name checked below must come from this call and not from the
    // one before.
    DataFileName.clear();
    fake_.dialogs.files.push_back(platform::JoinPath(AppDir, u"TData03.tzd"));
    BrowseForSaveFile();

    const platform::OPENFILENAME& ofn = LastSave();
    EXPECT_EQ(ofn.lStructSize, 76u);
    EXPECT_EQ(ofn.hwndOwner, Frame().hWnd());
    EXPECT_EQ(ofn.lpstrFilter, "Tazelﾃﾞｰﾀ(*.tzd)\0*.tzd\0\0"s);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(ofn.lpstrFile, Buffer(text::ToAnsi(proposal)));
    EXPECT_EQ(ofn.nMaxFile, 256u);
    EXPECT_EQ(ofn.lpstrFileTitle, Buffer(""));
    EXPECT_EQ(ofn.lpstrInitialDir, AppDirBytes());
    EXPECT_EQ(ofn.lpstrTitle, "データの保存");
    EXPECT_EQ(ofn.Flags, 526340u);
    EXPECT_EQ(ofn.lpstrDefExt, "tzd");

    EXPECT_EQ(DataFilePath, platform::JoinPath(AppDir, u"TData03.tzd"));
    EXPECT_EQ(DataFileName, u"TData03.tzd");
  }
}

// A cancel does not keep the old path: the chooser stores the empty result over it. Callers that
// still need the previous path must keep their own copy. Saving empties DataFileName as well.
TEST_F(FileDialogsTest, CancelEmptiesTheCallersVariables) {
  PicturePath = Native(u"/a/b.bmp");
  fake_.dialogs.files.push_back(std::nullopt);
  BrowseForOpenFile(PicturePath, 0);
  EXPECT_EQ(PicturePath, u"");

  DataFilePath = Native(u"/a/TData01.tzd");
  BrowseForOpenFile(DataFilePath, 1);  // no answer left: cancelled as well
  EXPECT_EQ(DataFilePath, u"");

  DataFilePath = Native(u"/a/TData02.tzd");
  DataFileName = u"TData02.tzd";
  fake_.dialogs.files.push_back(std::nullopt);
  BrowseForSaveFile();
  EXPECT_EQ(DataFilePath, u"");
  EXPECT_EQ(DataFileName, u"");
  EXPECT_EQ(ComDlg->File_Name(), u"");
  EXPECT_EQ(ComDlg->File_Title(), u"");
}

// Uses the object without a chooser, so no title or starting folder is set. The folder then comes
// from AppPath, not from the folder of File_Name.
TEST_F(FileDialogsTest, EmptyTitleAndInitDirGiveTheDefaults) {
  cComDlg& dlg = *ComDlg;
  dlg.Form(Frame());
  dlg.File_Name(Native(u"/a/proposal.tzd"));
  dlg.DefExt(u"tzd");
  dlg.ShowOpen();
  // Set again because no answer is queued: ShowOpen ends as a cancel, which empties File_Name, and
  // ShowSave would have nothing to propose.
  dlg.File_Name(Native(u"/a/proposal.tzd"));
  dlg.ShowSave();
  const std::string app_path = text::ToAnsi(platform::App().AppPath());
  EXPECT_EQ(LastOpen().lpstrTitle, "ﾌｧｲﾙを開く");
  EXPECT_EQ(LastOpen().lpstrInitialDir, app_path);
  EXPECT_EQ(LastOpen().lpstrFile, Buffer("")) << "ShowOpen never proposes File_Name";
  EXPECT_FALSE(LastOpen().lpstrDefExt.has_value()) << "ShowOpen never passes DefExt";
  EXPECT_EQ(LastSave().lpstrTitle, "ﾌｧｲﾙの保存");
  EXPECT_EQ(LastSave().lpstrInitialDir, app_path);
  EXPECT_EQ(LastSave().lpstrFile, Buffer(NativeBytes("/a/proposal.tzd")));
}

TEST_F(FileDialogsTest, PathsOfMoreThan255CharactersAreNeitherProposedNorReturned) {
  cComDlg& dlg = *ComDlg;
  dlg.Form(Frame());
  // The 256-character buffer must also hold the closing NUL, so 255 characters is the longest path
  // that fits.
  const Text longest = Native(u"/") + Text(254, u'a');  // 255 characters
  const Text too_long = longest + u"b";

  fake_.dialogs.files.push_back(longest);
  EXPECT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(dlg.File_Name(), longest);
  EXPECT_EQ(dlg.File_Title(), longest.substr(1));

  fake_.dialogs.files.push_back(too_long);
  EXPECT_FALSE(dlg.ShowOpen()) << "a result that does not fit is a failure, never cut";
  EXPECT_EQ(dlg.File_Name(), u"");

  // The property itself takes the long path; the limit applies when ShowSave fills the buffer.
  dlg.File_Name(too_long);
  dlg.ShowSave();
  EXPECT_EQ(LastSave().lpstrFile, Buffer("")) << "a proposal that does not fit is not proposed";
  EXPECT_EQ(LastSave().lpstrFile.size(), 256u);
}

// Form overwrites the dialog's font properties with the owner's. FontSize is a whole number, so
// 8.5 becomes 8 and 9.5 becomes 10, each going to the even neighbour.
TEST_F(FileDialogsTest, FormCopiesTheOwnersFontRoundingTheSizeHalfToEven) {
  const struct {
    double size;
    std::int16_t whole;
  } sizes[] = {{9, 9}, {9.75, 10}, {8.5, 8}, {9.5, 10}, {10.25, 10}};
  cComDlg& dlg = *ComDlg;
  for (const auto& s : sizes) {
    Frame().SetFont({u"IPAGothic", s.size, true, false, true, false});
    // These values differ from the owner's font, so the checks pass only if Form really copies the
    // name, bold, italic and underline.
    dlg.FontName(u"set by a caller");
    dlg.FontBold(false);
    dlg.FontItalic(true);
    dlg.FontUnderline(true);
    dlg.Form(Frame());
    EXPECT_EQ(dlg.FontSize(), s.whole) << s.size;
    EXPECT_EQ(dlg.FontName(), u"IPAGothic");
    EXPECT_TRUE(dlg.FontBold());
    EXPECT_FALSE(dlg.FontItalic());
    EXPECT_TRUE(dlg.FontStrikethru());
    EXPECT_FALSE(dlg.FontUnderline());
  }
}

}  // namespace
}  // namespace testing
}  // namespace tz
