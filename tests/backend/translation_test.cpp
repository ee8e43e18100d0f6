// The toolkit's texts in the user's language: the buttons of a question and a dialog's title.
#include <QAbstractButton>
#include <QColorDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "dialogs/ccomdlg.h"
#include "platform/forms/form.h"
#include "platform/qt/qt_translation.h"
#include "platform/runtime.h"
#include "qt_backend_fixture.h"

namespace tz::testing {
namespace {

// Makes Japanese the default locale for the length of a test, on top of the connected Qt backend.
class QtTranslationTest : public QtBackendTest {
 protected:
  QtTranslationTest() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }
  ~QtTranslationTest() override {
    // Members are destroyed after this body, so the translator is uninstalled while it still
    // exists.
    QCoreApplication::removeTranslator(&translator_);
    QLocale::setDefault(previous_locale_);
  }

  // Built before the constructor body runs, so it holds the default locale from before the switch
  // to Japanese.
  QLocale previous_locale_;
  QTranslator translator_;
};

TEST_F(QtTranslationTest, QuestionAndColourDialogInJapanese) {
  ASSERT_TRUE(qt::LoadToolkitTranslation(translator_))
      << "no Japanese translation of the toolkit (scripts/setup installs qt6-translations-l10n)";
  QStringList buttons;
  // Armed ahead of MsgBox, which waits for an answer; the timer fills `buttons` during that wait,
  // before the check reads it.
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) buttons << button->text();
    box.button(QMessageBox::No)->click();
  });
  EXPECT_EQ(platform::MsgBox(u"よろしいですか？", 4132, u"The Tazel"), platform::vbNo);
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}))
      << buttons.join(u' ').toStdString();

  QString title;
  WhenShown<QColorDialog>([&](QColorDialog& dialog) {
    title = dialog.windowTitle();
    dialog.reject();
  });
  forms::Form owner;
  owner.Load();
  cComDlg dlg;
  dlg.Form(owner);
  // The reject above makes this a cancelled choice, hence false.
  EXPECT_FALSE(dlg.ShowColor());
  EXPECT_EQ(title, QStringLiteral("色を選択"));
  owner.Unload();
}

}  // namespace
}  // namespace tz::testing
