// The font dialog: Qt's font chooser, with a colour choice beside it when the effects are
// offered.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_color.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"

namespace tz::qt {

namespace {

// The font a LOGFONT describes; its height, cell or character, is taken for the em height.
QFont FontOf(const platform::LOGFONT& lf, int pixels_per_inch) {
  // Starting from the application's font means that an empty face name or a zero height keeps the
  // family or size the program already uses.
  QFont font = QApplication::font();
  const QString face = dialogs::FromAnsiField(lf.lfFaceName.data(), lf.lfFaceName.size());
  if (!face.isEmpty()) font.setFamilies({face});
  // The sign is dropped and pixels become points: a height of -16 at 96 pixels per inch gives 16 *
  // 72 / 96 = 12 points.
  if (lf.lfHeight != 0) font.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / pixels_per_inch);
  // A weight of 0 means "no preference" and becomes the normal 400; other values are held within 1
  // to 1000, the range QFont accepts.
  font.setWeight(
      static_cast<QFont::Weight>(lf.lfWeight == 0 ? 400 : std::clamp<LONG>(lf.lfWeight, 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

// Writes the chosen font into `lf`: a negative height is the character height in pixels.
void WriteLogFont(const QFont& font, int pixels_per_inch, platform::LOGFONT& lf) {
  // pointSizeF() is -1 for a font whose size was set in pixels, and then the pixel size is used as
  // it is. Otherwise 10 points at 96 pixels per inch give 13.33, stored as -13.
  const double pixels =
      font.pointSizeF() > 0 ? font.pointSizeF() * pixels_per_inch / 72.0 : font.pixelSize();
  lf.lfHeight = -static_cast<LONG>(std::lround(pixels));
  lf.lfWeight = font.weight();
  lf.lfItalic = font.italic() ? 1 : 0;
  lf.lfUnderline = font.underline() ? 1 : 0;
  lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
  const std::string face = platform::FaceNameBytes(FromQString(font.family()));
  // Cleared first, so that a shorter name leaves no tail of the previous one. The copy has no
  // bound of its own and relies on FaceNameBytes to return no more bytes than the array holds.
  lf.lfFaceName.fill('\0');
  std::copy(face.begin(), face.end(), lf.lfFaceName.begin());
}

// Embeds Qt's font chooser as a child widget, so that a colour row and one common pair of buttons
// can stand below it. The caller runs it with exec() and reads the two selections afterwards,
// while the object still exists.
class FontDialog : public QDialog {
 public:
  FontDialog(QWidget* owner, const QFont& font, bool effects, const QColor& color)
      : QDialog(owner), color_(color) {
    auto* layout = new QVBoxLayout(this);
    fonts_ = new QFontDialog(this);
    fonts_->setObjectName(QStringLiteral("fonts"));
    // The chooser's own buttons would close only the inner dialog, so they are left out;
    // Qt::Widget then makes it an ordinary child in the layout instead of a separate window.
    fonts_->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setCurrentFont(font);
    layout->addWidget(fonts_);
    // Without the effects, strikeout and underline stay as they were given.
    if (!effects) {
      // The widget around the boxes is hidden, not just the boxes, so no empty group remains. The
      // search finds them only because the chooser is built from Qt's own widgets.
      for (QCheckBox* box : fonts_->findChildren<QCheckBox*>()) box->parentWidget()->hide();
    } else {
      AddColorChoice(*layout);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setWindowTitle(QFontDialog::tr("Select Font"));
  }

  QFont SelectedFont() const { return fonts_->currentFont(); }
  QColor SelectedColor() const { return color_; }

 private:
  void AddColorChoice(QVBoxLayout& layout) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QColorDialog::tr("Color"), this));
    color_button_ = new QPushButton(this);
    color_button_->setObjectName(QStringLiteral("color"));
    color_button_->setFixedWidth(64);
    // Needs color_button_ to be set already; the button's background is the only display of the
    // current colour.
    ShowColor();
    connect(color_button_, &QPushButton::clicked, this, [this] {
      const QColor chosen =
          QColorDialog::getColor(color_, this, {}, QColorDialog::DontUseNativeDialog);
      // A cancelled colour dialog returns an invalid colour, and the earlier choice then stays.
      if (chosen.isValid()) color_ = chosen;
      ShowColor();
    });
    row->addWidget(color_button_);
    row->addStretch();
    layout.addLayout(row);
  }

  void ShowColor() {
    color_button_->setStyleSheet(QStringLiteral("background-color: %1").arg(color_.name()));
  }

  QFontDialog* fonts_ = nullptr;
  // Stays null when the effects are not offered; ShowColor is reached only through AddColorChoice,
  // which sets it.
  QPushButton* color_button_ = nullptr;
  QColor color_;
};

}  // namespace

// Every font the system has is listed, whatever of CF_SCREENFONTS and CF_PRINTERFONTS is given.
BOOL QtDialogs::ChooseFontA(platform::CHOOSEFONT& cf) {
  if (cf.lpLogFont == nullptr) return FALSE;
  QWidget* owner = dialogs::OwnerWidget(cf.hwndOwner);
  // Reading and writing the record must use the same value, or heights would drift: at 96, a
  // height of -13 becomes 9.75 points, and 9.75 points become -13 again.
  const int pixels_per_inch = dialogs::PixelsPerInchY(owner);
  const QFont initial = (cf.Flags & platform::CF_INITTOLOGFONTSTRUCT) != 0
                            ? FontOf(*cf.lpLogFont, pixels_per_inch)
                            : QApplication::font();
  const bool effects = (cf.Flags & platform::CF_EFFECTS) != 0;
  FontDialog dialog(owner, initial, effects, ToQColor(cf.rgbColors));
  // Cancelling returns before anything is written, so the caller's record and LOGFONT keep their
  // values.
  if (dialog.exec() != QDialog::Accepted) return FALSE;
  WriteLogFont(dialog.SelectedFont(), pixels_per_inch, *cf.lpLogFont);
  if (effects) cf.rgbColors = ToColorRef(dialog.SelectedColor());
  // The size is given in tenths of a point: 9.75 points become 97.5, rounded to 98.
  cf.iPointSize = static_cast<int>(std::lround(dialog.SelectedFont().pointSizeF() * 10));
  return TRUE;
}

}  // namespace tz::qt
