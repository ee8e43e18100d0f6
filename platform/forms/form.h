#pragma once

#include <memory>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/forms/menu.h"

namespace tz::forms {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };

// How a form's window looks, set at design.
struct FormStyle {
  BorderStyle Border = BorderStyle::Sizable;
  bool ControlBox = true;
  bool MinButton = true;
  bool MaxButton = true;
  bool ShowInTaskbar = true;
};

// A top-level window of the forms runtime. Its Left, Top, Width and Height are the outer
// geometry in twips; its Resize event runs inside every size change, before the setter returns,
// nested where a handler resizes again.
class Form : public Control {
 public:
  Form();
  ~Form() override;

  // Creates the native window, hidden; does nothing when the form is already loaded.
  void Load();
  // Destroys the native window. The object keeps its state until it is dropped.
  void Unload();
  bool Loaded() const { return peer_ != nullptr; }
  // Loads the form if needed and makes it visible, not modal. A form that becomes visible
  // with no active control gives the focus to the control with the lowest tab index that
  // takes it.
  void Show();
  // Brings a visible form back to the user: restored when it was minimised, in front of the
  // other windows and active.
  void BringToFront();
  // The control that has the focus, or had it last; null before any has.
  Control* ActiveControl() const { return active_control_; }

  // The client area's size in twips.
  Twips ScaleWidth() const;
  Twips ScaleHeight() const;

  const Text& Caption() const { return caption_; }
  void SetCaption(Text caption);
  const FormStyle& Style() const { return style_; }
  const PictureRef& Icon() const { return icon_; }
  void SetIcon(PictureRef icon);
  const forms::Font& Font() const { return font_; }
  void SetFont(const forms::Font& font);
  // The form's device context; the backends know it by the form's window handle.
  HDC hDC() const { return static_cast<HDC>(hWnd()); }

  // Opens `menu` as a popup menu at the mouse; returns when it has closed, after the chosen
  // item's Click has run.
  void PopupMenu(MenuItem& menu, int flags = 0);

  std::function<void()> Resize;
  // Files dropped on the window from the desktop, their full paths in the order given. A form
  // without this handler takes no drops.
  std::function<void(const std::vector<Text>&)> FilesDropped;
  // The desktop's monitors have changed. The window's outer place and size in twips are given
  // as they stood before the change: a window manager may have moved the window since.
  std::function<void(Twips left, Twips top, Twips width, Twips height)> DisplayChange;
  // Runs in place of unloading when the user closes the window through the window system.
  std::function<void()> CloseRequested;

  // The smallest client area, in pixels, that the user can drag the window's border to; none
  // unless set. It holds from the next Load on, and at once for a loaded form.
  void SetSmallestClientArea(int width_pixels, int height_pixels);

  // Reports from the native peer: the user resized or moved the window, or closed it through
  // the window system. A closed form unloads; when no form is left, the program ends.
  void InputResized(Twips width, Twips height);
  void InputMoved(Twips left, Twips top);
  void InputClosed();
  void InputFilesDropped(const std::vector<Text>& paths) {
    if (FilesDropped) FilesDropped(paths);
  }
  void InputDisplayChanged(Twips left, Twips top, Twips width, Twips height);
  // The user moved the focus to `control`.
  void InputFocus(Control& control) { active_control_ = &control; }

  FormPeer* Peer() const { return peer_.get(); }
  const std::vector<Control*>& Controls() const { return controls_; }

 protected:
  void SetStyle(const FormStyle& style) { style_ = style; }
  // The client size laid out at design; the outer size follows from it when the form loads.
  void SetDesignClientArea(Twips left, Twips top, Twips width, Twips height);
  void OnResized() override;

 private:
  friend class Control;
  void Register(Control* control) { controls_.push_back(control); }
  void Unregister(Control* control);
  Twips NonClientWidth() const;
  Twips NonClientHeight() const;

  std::unique_ptr<FormPeer> peer_;
  void FocusFirstControl();

  std::vector<Control*> controls_;
  Control* active_control_ = nullptr;
  Text caption_;
  int smallest_width_ = 0;
  int smallest_height_ = 0;
  FormStyle style_;
  PictureRef icon_;
  forms::Font font_;
};

}  // namespace tz::forms
