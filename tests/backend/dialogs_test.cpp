// The common dialogs on Qt, driven as a user would: each test fills in the real dialog from a
// timer and reads the result back through cComDlg.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "dialogs/ccomdlg.h"
#include "platform/files.h"
#include "platform/forms/form.h"
#include "platform/qt/qt_text.h"
#include "qt_backend_fixture.h"
#include "tests/support/temp_folder.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Gives each test a temporary folder, a loaded owner form and a cComDlg bound to it. GoogleTest
// builds a new fixture per test, so properties set on dlg_ do not carry over.
class QtDialogsTest : public QtBackendTest {
 protected:
  QtDialogsTest() {
    dir_ = MakeTempFolder("tazel-dialogs");
    // Remembered because choosing a file moves the process's current folder.
    start_folder_ = platform::CurrentFolder();
    owner_.Load();
    dlg_.Form(owner_);
  }
  ~QtDialogsTest() override {
    owner_.Unload();
    // Leaves the temporary folder before it is deleted; otherwise the process could be left
    // standing in a folder that no longer exists.
    platform::SetCurrentFolder(start_folder_);
    fs::remove_all(dir_);
  }

  Text Path(const std::string& name) const { return text::FromUtf8((dir_ / name).string()); }
  void Touch(const std::string& name) const { std::ofstream(dir_ / name) << "x"; }

  // The file dialog's Open or Save button.
  static QPushButton* AcceptButton(QFileDialog& dialog) {
    // "buttonBox", like the other object names used here, belongs to Qt's own widget dialog, so
    // these lookups need that dialog and not a native one. When the box is missing the loop runs
    // over an empty list and the result is null.
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : box != nullptr ? box->buttons() : QList<QAbstractButton*>()) {
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        return qobject_cast<QPushButton*>(button);
      }
    }
    return nullptr;
  }

  // Types `name` into a file dialog's name box and presses its Open or Save button.
  static void TypeAndAccept(QFileDialog& dialog, const QString& name) {
    // An ASSERT leaves only this helper, not the test that called it. The dialog would then still
    // be open.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QPushButton* button = AcceptButton(dialog);
    ASSERT_NE(button, nullptr);
    // An EXPECT, so the name is reported and the run goes on; a click on a disabled button does
    // nothing.
    EXPECT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }

  // The names that the file dialog lists in its folder, once the folder has been read.
  static QStringList ListedNames(QFileDialog& dialog, int at_least) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // Qt fills the file model in the background, so the list is reread until it holds at_least
    // names. At most 500 rounds, each giving the event loop up to 20 ms, keep a folder that stays
    // short of that from hanging the test.
    for (int round = 0; view != nullptr && round < 500; ++round) {
      // Each round reads all the rows again, so names from the round before must go.
      names.clear();
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names << view->model()->index(row, 0, root).data().toString();
      }
      if (names.size() >= at_least) break;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Sorted so that comparisons do not depend on the order of the view.
    names.sort();
    return names;
  }

  fs::path dir_;
  Text start_folder_;
  forms::Form owner_;
  cComDlg dlg_;
};

// Label and pattern alternate, separated by NULs, which makes four pairs. The s suffix keeps the
// full length; as a plain C string the text would end at the first NUL.
const Text kPictureFilter =
    u"ﾋﾟｸﾁｬｰﾌｧｲﾙ (*.bmp;*.jpg;*.jpeg;*.wmf)\0*.bmp;*.jpg;*.jpeg;*.wmf\0"
    u"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)\0*.bmp\0"
    u"JPEGﾌｧｲﾙ (*.jpg;*.jpeg)\0*.jpg;*.jpeg\0"
    u"ﾒﾀﾌｧｲﾙ (*.wmf)\0*.wmf"s;

TEST_F(QtDialogsTest, OpenChoosesAnExistingFileThroughTheFilter) {
  for (const char* name : {"a.bmp", "b.txt", "C.JPG", "d.wmf"}) Touch(name);
  dlg_.Filter(kPictureFilter);
  // The index counts from 1, so 3 selects the JPEG pair.
  dlg_.FilterIndex(3);
  dlg_.InitDir(text::FromUtf8(dir_.string()));
  dlg_.Title(u"絵の参照");
  QStringList filters, listed;
  QString title, selected_filter, directory;
  // Set up before ShowOpen, which returns only once the dialog has closed. The handler copies what
  // it sees into locals, and the checks follow after the call.
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    directory = dialog.directory().absolutePath();
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
    selected_filter = types->currentText();
    // Of the four files only C.JPG matches *.jpg;*.jpeg, so waiting for one name is enough.
    listed = ListedNames(dialog, 1);
    TypeAndAccept(dialog, QStringLiteral("C.JPG"));
  });
  ASSERT_TRUE(dlg_.ShowOpen());

  EXPECT_EQ(title, QStringLiteral("絵の参照"));
  EXPECT_EQ(directory, QString::fromStdString(dir_.string()));
  EXPECT_EQ(filters, QStringList({QStringLiteral("ﾋﾟｸﾁｬｰﾌｧｲﾙ (*.bmp;*.jpg;*.jpeg;*.wmf)"),
                                  QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"),
                                  QStringLiteral("JPEGﾌｧｲﾙ (*.jpg;*.jpeg)"),
                                  QStringLiteral("ﾒﾀﾌｧｲﾙ (*.wmf)")}));
  EXPECT_EQ(selected_filter, QStringLiteral("JPEGﾌｧｲﾙ (*.jpg;*.jpeg)"));
  EXPECT_EQ(listed, QStringList({QStringLiteral("C.JPG")})) << "patterns match regardless of case";
  // File_Name holds the full path, File_Title the bare name.
  EXPECT_EQ(dlg_.File_Name(), Path("C.JPG"));
  EXPECT_EQ(dlg_.File_Title(), u"C.JPG");
  EXPECT_EQ(platform::CurrentFolder(), text::FromUtf8(dir_.string()))
      << "the chosen file's folder becomes the current folder";
}

TEST_F(QtDialogsTest, OpenRefusesAMissingFileAndCancelGivesNothing) {
  dlg_.Filter(u"Tazelﾃﾞｰﾀ (*.tzd)\0*.tzd"s);
  dlg_.FilterIndex(1);
  dlg_.InitDir(text::FromUtf8(dir_.string()));
  // Starts true so that the check below fails if the handler never runs.
  bool can_accept = true;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("missing.tzd");
    // Read before reject, while the typed name is still in the box.
    can_accept = AcceptButton(dialog)->isEnabled();
    dialog.reject();
  });
  EXPECT_FALSE(dlg_.ShowOpen());
  EXPECT_FALSE(can_accept) << "Open was offered for a file that does not exist";
  EXPECT_EQ(dlg_.File_Name(), u"");
  EXPECT_EQ(dlg_.File_Title(), u"");
}

TEST_F(QtDialogsTest, SaveAcceptsTheProposalAnExistingFileAndAddsTheDefaultExtension) {
  Touch("TData01.tzd");
  dlg_.Filter(u"Tazelﾃﾞｰﾀ(*.tzd)\0*.tzd"s);
  dlg_.FilterIndex(1);
  // Deliberately not the proposal's folder: the directory check below shows that the folder in
  // File_Name wins over InitDir.
  dlg_.InitDir(u"/");
  dlg_.DefExt(u"tzd");
  dlg_.Title(u"データの保存");

  const struct {
    std::string typed;  // empty: accept the proposal as it stands
    // The proposal is taken as it stands, "frame" gains the extension from DefExt, and
    // TData01.tzd, which exists, is accepted without a question about overwriting.
    std::string chosen;
  } cases[] = {{"", "TData03.tzd"}, {"frame", "frame.tzd"}, {"TData01.tzd", "TData01.tzd"}};
  for (const auto& c : cases) {
    // Set again in each round, because a successful ShowSave replaces it with the chosen path.
    dlg_.File_Name(Path("TData03.tzd"));
    QString proposed, directory;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      proposed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      directory = dialog.directory().absolutePath();
      if (c.typed.empty()) {
        // Pressed without touching the name box, so that the proposal itself is what gets
        // accepted.
        AcceptButton(dialog)->click();
      } else {
        TypeAndAccept(dialog, QString::fromStdString(c.typed));
      }
    });
    ASSERT_TRUE(dlg_.ShowSave()) << c.chosen << ": no question, no refusal";
    EXPECT_EQ(proposed, QStringLiteral("TData03.tzd"));
    EXPECT_EQ(directory, QString::fromStdString(dir_.string())) << "the proposal's folder";
    EXPECT_EQ(dlg_.File_Name(), Path(c.chosen));
    EXPECT_EQ(dlg_.File_Title(), text::FromUtf8(c.chosen));
  }
  EXPECT_FALSE(fs::exists(dir_ / "TData03.tzd")) << "the dialog only chooses";
}

TEST_F(QtDialogsTest, SaveResultLongerThanTheBufferIsAFailure) {
  // The folder's length plus one separator plus the rest makes 251. The subtraction is unsigned,
  // so the temporary folder's path must be shorter than 250 bytes or the length would wrap.
  const std::string name(250 - dir_.string().size(), 'n');  // 251 bytes with the separator
  dlg_.Filter(u"Tazelﾃﾞｰﾀ(*.tzd)\0*.tzd"s);
  dlg_.InitDir(text::FromUtf8(dir_.string()));
  dlg_.DefExt(u"tzd");
  dlg_.File_Name(u"");
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    TypeAndAccept(dialog, QString::fromStdString(name));  // 255 bytes with ".tzd"
  });
  ASSERT_TRUE(dlg_.ShowSave());
  EXPECT_EQ(text::ToUtf8(dlg_.File_Name()).size(), 255u);

  // One more character makes 256 bytes, one past the longest result that fits. ShowSave then
  // reports failure and File_Name is emptied instead of holding a shortened path.
  WhenShown<QFileDialog>(
      [&](QFileDialog& dialog) { TypeAndAccept(dialog, QString::fromStdString(name + "x")); });
  EXPECT_FALSE(dlg_.ShowSave());
  EXPECT_EQ(dlg_.File_Name(), u"");
}

TEST_F(QtDialogsTest, SaveRefusesAFolderThatDoesNotExist) {
  dlg_.Filter(u"Tazelﾃﾞｰﾀ(*.tzd)\0*.tzd"s);
  dlg_.InitDir(text::FromUtf8(dir_.string()));
  // Starts false, so the test passes only if the handler ran and saw the dialog still open.
  bool stayed_open = false;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    // The dialog warns in a message box of its own and stays open.
    WhenShown<QMessageBox>([](QMessageBox& warning) { warning.accept(); });
    // The warning is modal and runs inside this click, which is why its handler is set up first.
    // Once it has been accepted, control comes back here.
    TypeAndAccept(dialog, QString::fromStdString((dir_ / "none" / "x.tzd").string()));
    stayed_open = dialog.isVisible();
    // The dialog is still waiting for a valid name; without this ShowSave would not return.
    dialog.reject();
  });
  EXPECT_FALSE(dlg_.ShowSave());
  EXPECT_TRUE(stayed_open);
}

TEST_F(QtDialogsTest, ColorOpensOnTheColourWithWhiteCustomColours) {
  // Custom colours are shared by all colour dialogs of the process, so this red would show up in
  // the list if ShowColor did not reset it.
  QColorDialog::setCustomColor(3, Qt::red);  // left by an earlier use
  // The value is laid out as 0x00BBGGRR: red is 0x99, green 0x66 and blue 0x33, the order in which
  // QColor takes them below.
  dlg_.Color(0x00336699);
  QColor initial;
  std::vector<QColor> custom;
  WhenShown<QColorDialog>([&](QColorDialog& dialog) {
    initial = dialog.currentColor();
    // Read while the dialog is open, to catch the colours the user would see.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
      custom.push_back(QColorDialog::customColor(i));
    dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog.accept();
  });
  ASSERT_TRUE(dlg_.ShowColor());
  EXPECT_EQ(initial, QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(custom, std::vector<QColor>(16, QColor(Qt::white)));
  // Red 0x12 lands in the lowest byte and blue 0x56 in the third.
  EXPECT_EQ(dlg_.Color(), 0x00563412);

  // A second run picks green and cancels; the colour from the first run must remain.
  WhenShown<QColorDialog>([](QColorDialog& dialog) {
    dialog.setCurrentColor(Qt::green);
    dialog.reject();
  });
  EXPECT_FALSE(dlg_.ShowColor());
  EXPECT_EQ(dlg_.Color(), 0x00563412);
}

TEST_F(QtDialogsTest, FontStartsFromAndReturnsTheProperties) {
  // The test counts on the DejaVu Sans and DejaVu Serif families being installed.
  dlg_.FontName(u"DejaVu Sans");
  dlg_.FontSize(12);
  dlg_.FontBold(true);
  dlg_.FontItalic(false);  // styles the fonts may lack are left out: bold is in every DejaVu
  dlg_.FontUnderline(false);
  dlg_.FontStrikethru(false);
  dlg_.Color(0x00FF0000);
  QFont initial;
  WhenShown<QDialog>([&](QDialog& dialog) {
    // The font dialog is a plain QDialog around a QFontDialog named "fonts", with a colour button
    // beside it, so it is caught by the base type and searched by name.
    auto* fonts = dialog.findChild<QFontDialog*>(QStringLiteral("fonts"));
    auto* color = dialog.findChild<QPushButton*>(QStringLiteral("color"));
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(color, nullptr) << "the effects offer a colour";
    initial = fonts->currentFont();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    // Book is the regular face of DejaVu Serif, so the bold set at the start has to be gone from
    // the result.
    chosen.setStyleName(QStringLiteral("Book"));
    chosen.setPointSize(14);
    chosen.setUnderline(true);
    fonts->setCurrentFont(chosen);
    // The colour dialog opens inside the click below, so its handler must be waiting before the
    // button is pressed.
    WhenShown<QColorDialog>([](QColorDialog& colors) {
      colors.setCurrentColor(Qt::red);
      colors.accept();
    });
    color->click();
    // Accepted last, so that both the font and the colour are already in place when the result is
    // taken.
    dialog.accept();
  });
  ASSERT_TRUE(dlg_.ShowFont(1));
  EXPECT_EQ(initial.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(initial.pointSize(), 12);
  EXPECT_EQ(initial.weight(), QFont::Bold);
  EXPECT_FALSE(initial.italic());
  EXPECT_EQ(dlg_.FontName(), u"DejaVu Serif");
  EXPECT_EQ(dlg_.FontSize(), 14);
  EXPECT_FALSE(dlg_.FontBold());
  EXPECT_FALSE(dlg_.FontItalic());
  EXPECT_TRUE(dlg_.FontUnderline());
  // Red fills the lowest byte; the start value 0x00FF0000 was blue.
  EXPECT_EQ(dlg_.Color(), 0x000000FF);
}

TEST_F(QtDialogsTest, FontWithoutEffectsOffersNoEffectsAndCancelChangesNothing) {
  dlg_.FontName(u"DejaVu Sans");
  dlg_.FontSize(10);
  dlg_.FontUnderline(true);
  // Neither start value is the expected one, so a handler that never runs makes the checks fail.
  int visible_boxes = -1;
  bool has_color = true;
  WhenShown<QDialog>([&](QDialog& dialog) {
    visible_boxes = 0;
    // Adds 1 for each visible box. QFontDialog builds effect boxes of its own, so hidden ones may
    // exist and only visibility counts.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) visible_boxes += box->isVisible();
    has_color = dialog.findChild<QPushButton*>(QStringLiteral("color")) != nullptr;
    dialog.reject();
  });
  EXPECT_FALSE(dlg_.ShowFont(0));
  EXPECT_EQ(visible_boxes, 0);
  EXPECT_FALSE(has_color);
  EXPECT_EQ(dlg_.FontName(), u"DejaVu Sans");
  EXPECT_EQ(dlg_.FontSize(), 10);
  // The underline set before the call survives, although this form of the dialog offers no way to
  // see or change it.
  EXPECT_TRUE(dlg_.FontUnderline());
}

TEST_F(QtDialogsTest, FolderReturnsOnlyFileSystemFolders) {
  fs::create_directory(dir_ / "Links");
  Touch("file.txt");
  dlg_.Title(u"フォルダの選択");
  QString title;
  // Starts as a mode other than the expected one, so Directory must have been read from the
  // dialog.
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  bool dirs_only = false;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    mode = dialog.fileMode();
    dirs_only = dialog.testOption(QFileDialog::ShowDirsOnly);
    // The folder is typed as a full path, so the result does not depend on where the dialog opens.
    TypeAndAccept(dialog, QString::fromStdString((dir_ / "Links").string()));
  });
  ASSERT_TRUE(dlg_.ShowFolder());
  EXPECT_EQ(title, QStringLiteral("フォルダの選択"));
  EXPECT_EQ(mode, QFileDialog::Directory);
  EXPECT_TRUE(dirs_only);
  EXPECT_EQ(dlg_.Folder(), Path("Links"));

  WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(dlg_.ShowFolder());
  // Cancelling empties the folder from the first run, unlike the colour and font dialogs, which
  // keep their earlier values.
  EXPECT_EQ(dlg_.Folder(), u"");
}

}  // namespace
}  // namespace tz::testing
