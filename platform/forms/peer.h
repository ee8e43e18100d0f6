// What the forms model asks of a backend: a native peer that mirrors one form and its controls.
// The model keeps the state and raises the events; a peer shows that state and reports what the
// user does back into the model through the controls' Input... methods.
//
// How each backend gives the model's request its effect (fake_forms.cpp for the fake):
//
// | the model asks     | Qt (qt_forms.cpp)          | Win32 (win32_forms.cpp)    | fake           |
// | ------------------ | -------------------------- | -------------------------- | -------------- |
// | CreatePeer         | a top-level QWidget and a  | CreateWindowExW of the     | a window       |
// |                    | widget per control, hidden | form and of each control,  | record         |
// |                    |                            | hidden                     |                |
// | Changed Geometry   | the widget moved and sized | SetWindowPos of the form,  |                |
// |                    | (the model's twips in      | MoveWindow of a control    |                |
// |                    | pixels)                    |                            |                |
// | Changed Visible    | shown, hidden              | ShowWindow (a control      | kept           |
// |                    |                            | SW_SHOWNA)                 |                |
// | Changed Caption,   | the widget's own property  | SetWindowTextW,            | the form's     |
// |   Text, Value,     |                            | BM_SETCHECK, EnableWindow, | title kept     |
// |   Enabled, Font,   |                            | WM_SETFONT, WM_SETICON,    |                |
// |   Icon, Focus      |                            | SetFocus                   |                |
// | Changed BackColor, | painted again              | InvalidateRect             |                |
// |   Picture, Repaint |                            |                            |                |
// | Changed Activate   | restored, shown, raised    | SW_RESTORE when iconic,    | counted        |
// |                    | and activated              | SetForegroundWindow        |                |
// | Handle             | the form's X window id; a  | the HWND in 32 bits        | a number of    |
// |                    | number of its own per      |                            | its own        |
// |                    | control                    |                            |                |
// | NonClientWidth-,   | the own border and the     | outer size less client     | the script's   |
// |   HeightPixels     | manager's decoration       | size                       |                |
// | PopupMenu          | a QMenu at the pointer,    | TrackPopupMenu with        | recorded; the  |
// |                    | run until it closes        | TPM_RETURNCMD              | script's       |
// |                    |                            |                            | choice         |
// | SmallestClientArea | the manager's minimum size | the smallest tracking size | none           |
// |                    | hint (WM_NORMAL_HINTS),    | (WM_GETMINMAXINFO) with    |                |
// |                    | once shown                 | the border                 |                |
#pragma once

#include <memory>

#include "platform/types.h"

namespace tz::forms {

class Control;
class Form;
class MenuItem;

// What changed on a control, so that a peer updates only that.
enum class Change {
  Geometry,
  Visible,
  Enabled,
  BackColor,
  Picture,
  Caption,
  Text,
  Value,
  Icon,
  Font,
  Focus,
  Repaint,
  // The form is to come back to the user: restored when minimised, raised and active.
  Activate,
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  // The model's state of `control` (the form itself or one of its controls) changed.
  virtual void Changed(Control& control, Change what) = 0;
  // The window handle of the form or of one of its controls.
  virtual HWND Handle(const Control& control) const = 0;
  // Outer size less client size of the form, in pixels.
  virtual int NonClientWidthPixels() const = 0;
  virtual int NonClientHeightPixels() const = 0;
  // Runs `menu` as a popup menu at the mouse and returns the chosen item, null when none.
  virtual MenuItem* PopupMenu(MenuItem& menu, int flags) = 0;
  // The smallest client area, in pixels, that the window system should let the user drag the
  // window's border to. A backend without such a hint does nothing.
  virtual void SmallestClientArea(int /*width*/, int /*height*/) {}
};

class FormsBackend {
 public:
  virtual ~FormsBackend() = default;
  // Creates the native window of `form` and its controls, hidden.
  virtual std::unique_ptr<FormPeer> CreatePeer(Form& form) = 0;
};

}  // namespace tz::forms
