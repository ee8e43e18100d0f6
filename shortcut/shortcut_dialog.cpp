#include "shortcut/shortcut_dialog.h"

#include "core/messages.h"
#include "core/module_tazel.h"
#include "core/numbers.h"
#include "dialogs/ccomdlg.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "shortcut/create_shortcut.h"
#include "shortcut/form_sc.h"
#include "window/cform.h"
#include "window/form_tazel.h"

namespace tz {

std::unique_ptr<Form_SC> ShortcutWindow;

namespace {

// The dialog unloaded last; it is kept until the next unload because its own click handler may
// still be running.
std::unique_ptr<Form_SC>& RetiredWindow() {
  static std::unique_ptr<Form_SC> retired;
  return retired;
}

// Centred on a monitor at its outer size: the difference rounded, then halved toward zero, from
// the monitor's own edge.
double CentredPosition(double twips_per_pixel, int monitor_start, int monitor_pixels,
                       forms::Twips size) {
  return monitor_start * twips_per_pixel +
         CLng(twips_per_pixel * monitor_pixels - static_cast<double>(size)) / 2;
}

// The monitor that holds the most of the frame window, the dialog's owner.
platform::PixelRect OwnersMonitor() {
  const Form_TAZEL& frame = *FrameWindow;
  const platform::PixelRect owner{PixelsTowardZero(frame.Left(), TwipsPerPixelX),
                                  PixelsTowardZero(frame.Top(), TwipsPerPixelY),
                                  PixelsTowardZero(frame.Width(), TwipsPerPixelX),
                                  PixelsTowardZero(frame.Height(), TwipsPerPixelY)};
  return platform::MonitorOf(platform::Screen().Monitors(), owner);
}

// Shows a field's message and moves the focus into the field; false for the caller to stop on.
bool Refuse(forms::TextBox& box, const Text& message) {
  platform::MsgBox(message, kSystemModalError, kMessageTitle);
  box.SetFocus();
  return false;
}

// Trims the box's text in place and returns it.
const Text& TrimBox(forms::TextBox& box) {
  box.SetText(text::Trim(box.GetText()));
  return box.GetText();
}

ShortcutPlace SelectedPlace(Form_SC& form) {
  for (const ShortcutPlace place : {kPlaceDesktop, kPlaceStartup, kPlaceFolder}) {
    if (form.Op_Place(place).Value()) return place;
  }
  return kPlaceDesktop;
}

// OK's tests in their order; the trimming done stays in the boxes whatever fails later.
bool FieldsPass(Form_SC& form, ShortcutPlace place) {
  if (TrimBox(form.Txt_Name).empty()) {
    return Refuse(form.Txt_Name, u"ショートカット名を指定してください。");
  }
  if (place == kPlaceFolder) {
    const Text& folder = TrimBox(form.Txt_Place);
    if (folder.empty()) return Refuse(form.Txt_Place, u"フォルダを指定してください。");
    if (!platform::DirectorySearch(folder, true)) {
      return Refuse(form.Txt_Place, u"フォルダが存在しません。");
    }
  }
  const Text& file = TrimBox(form.Txt_File);
  if (!file.empty() && !platform::DirectorySearch(file, false)) {
    return Refuse(form.Txt_File, u"ファイルが存在しません。");
  }
  return true;
}

void Btn_File_Click(Form_SC& form) {
  ComDlg->Form(form);
  ComDlg->Filter(Text(u"Tazelﾃﾞｰﾀ (*.tzd)") + u'\0' + u"*.tzd");
  ComDlg->FilterIndex(1);
  ComDlg->InitDir(DataDir);
  ComDlg->Title(u"Tazelﾃﾞｰﾀの参照");
  if (ComDlg->ShowOpen()) form.Txt_File.SetText(ComDlg->File_Title());
}

void Btn_Place_Click(Form_SC& form) {
  ComDlg->Form(form);
  ComDlg->Title(u"ｼｮｰﾄｶｯﾄの作成フォルダ");
  if (ComDlg->ShowFolder()) form.Txt_Place.SetText(ComDlg->Folder());
}

// The folder box and its button serve only the third place.
void Op_Place_Click(Form_SC& form) {
  const bool on = form.Op_Place(kPlaceFolder).Value();
  form.Txt_Place.SetEnabled(on);
  form.Btn_Place.SetEnabled(on);
}

void Btn_OK_Click(Form_SC& form, int index) {
  if (index == Form_SC::kButtonOK) {
    const ShortcutPlace place = SelectedPlace(form);
    if (!FieldsPass(form, place)) return;
    if (!CreateShortcut(form.Txt_Name.GetText(), place, form.Txt_Place.GetText(),
                        form.Txt_File.GetText())) {
      form.Txt_Name.SetFocus();
      return;
    }
  }
  if (ShortcutWindow.get() == &form) UnloadShortcutDialog();
}

std::unique_ptr<Form_SC> NewDialog() {
  auto form = std::make_unique<Form_SC>();
  Form_SC* dialog = form.get();
  dialog->Btn_File.Click = [dialog] { Btn_File_Click(*dialog); };
  dialog->Btn_Place.Click = [dialog] { Btn_Place_Click(*dialog); };
  for (int i = dialog->Op_Place.LBound(); i <= dialog->Op_Place.UBound(); ++i) {
    dialog->Op_Place(i).Click = [dialog] { Op_Place_Click(*dialog); };
  }
  for (int i = dialog->Btn_OK.LBound(); i <= dialog->Btn_OK.UBound(); ++i) {
    dialog->Btn_OK(i).Click = [dialog, i] { Btn_OK_Click(*dialog, i); };
  }
  return form;
}

}  // namespace

void ShowShortcutDialog() {
  if (ShortcutWindow == nullptr) ShortcutWindow = NewDialog();
  Form_SC& form = *ShortcutWindow;
  // An open dialog is centred again and comes back to the user, minimised or behind other
  // windows as it may be.
  const bool open = form.Loaded();
  form.Load();
  ShortcutDialog = &form;
  const platform::PixelRect monitor = OwnersMonitor();
  form.Move(static_cast<float>(
                CentredPosition(TwipsPerPixelX, monitor.left, monitor.width, form.Width())),
            static_cast<float>(
                CentredPosition(TwipsPerPixelY, monitor.top, monitor.height, form.Height())));
  form.SetIcon(FrameWindow->Icon());
  form.Op_Place(kPlaceDesktop).SetValue(true);
  form.Txt_Place.SetEnabled(false);
  form.Btn_Place.SetEnabled(false);
  FormTool->DeleteEndMenu(form);
  FormTool->CBUnDeform(form.Btn_Place);
  FormTool->CBUnDeform(form.Btn_File);
  form.Show();
  if (open) form.BringToFront();
}

void UnloadShortcutDialog() {
  if (ShortcutWindow == nullptr) return;
  ShortcutWindow->Unload();
  ShortcutDialog = nullptr;
  RetiredWindow() = std::move(ShortcutWindow);
  // The program ends with its last form: the frame may have been closed while the dialog was
  // open.
  if (FrameWindow == nullptr || !FrameWindow->Loaded()) platform::End();
}

}  // namespace tz
