// The colour dialog.
#include <QColorDialog>

#include "platform/qt/qt_color.h"
#include "platform/qt/qt_dialogs.h"

namespace tz::qt {

// The dialog opens on rgbResult with CC_RGBINIT (on black without), shows the 16 custom colours
// of the record and hands back what the user made of them.
BOOL QtDialogs::ChooseColorA(platform::CHOOSECOLOR& cc) {
  const int custom_count = std::min(QColorDialog::customCount(), 16);
  for (int i = 0; cc.lpCustColors != nullptr && i < custom_count; ++i) {
    QColorDialog::setCustomColor(i, ToQColor(cc.lpCustColors[i]));
  }
  QColorDialog dialog(dialogs::OwnerWidget(cc.hwndOwner));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setCurrentColor((cc.Flags & platform::CC_RGBINIT) != 0 ? ToQColor(cc.rgbResult)
                                                                : QColor(Qt::black));
  const bool chosen = dialog.exec() == QDialog::Accepted;
  for (int i = 0; cc.lpCustColors != nullptr && i < custom_count; ++i) {
    cc.lpCustColors[i] = ToColorRef(QColorDialog::customColor(i));
  }
  if (!chosen) return FALSE;
  cc.rgbResult = ToColorRef(dialog.selectedColor());
  return TRUE;
}

}  // namespace tz::qt
