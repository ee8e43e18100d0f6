// The Qt peers of the forms model: a top-level widget per form and a child widget per control.
// They show what the model holds and report what the user does back into it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <map>
#include <optional>

#include "platform/forms/form.h"
#include "platform/forms/peer.h"
#include "platform/qt/x11.h"

namespace tz::qt {

// Puts a window that opens (a dialog, a message box) into the always-on-top band when another
// of the program's windows is kept there, so that it does not open behind that frame.
void OpenInFrontOfOwnWindows(QWidget& window);

class FormWindow;

class QtFormPeer : public forms::FormPeer {
 public:
  explicit QtFormPeer(forms::Form& form);
  ~QtFormPeer() override;

  void Changed(forms::Control& control, forms::Change what) override;
  HWND Handle(const forms::Control& control) const override;
  // The border the frame draws itself, or the decoration a window manager adds to a dialog.
  int NonClientWidthPixels() const override {
    return 2 * BorderPixels() + decoration_.left + decoration_.right;
  }
  int NonClientHeightPixels() const override {
    return 2 * BorderPixels() + decoration_.top + decoration_.bottom;
  }
  forms::MenuItem* PopupMenu(forms::MenuItem& menu, int flags) override;
  void SmallestClientArea(int width, int height) override;
  // The smallest outer size the window is given (the client area's and the border); empty when
  // the form names none.
  QSize SmallestSize() const;

  forms::Form& Model() const { return form_; }
  QWidget* Window() const;
  QWidget* WidgetOf(const forms::Control& control) const;
  // The width of the border the frame draws itself, on every side; 0 for decorated windows.
  int BorderPixels() const;
  // The next show does not activate the window.
  void ShowWithoutActivating();
  // The title bar's close button closes nothing.
  void DisableClose();
  bool CloseDisabled() const { return close_disabled_; }

  // Reports from the window: a size or position the program did not ask for is the user's.
  void WindowPlaced();
  // A move or resize loop has ended: the window's real place and size are the user's, and the
  // layout rule gets to correct them.
  void MoveResizeLoopEnded();

 private:
  // The window's title, the form's caption, the same in _NET_WM_NAME and WM_NAME.
  void SetTitle();
  void CreateControls();
  QWidget* CreateWidget(forms::Control& control, QWidget* parent);
  void ApplyGeometry(forms::Control& control);
  void ApplyFormGeometry();
  // The window's place and size as the form's geometry names them, its outer rectangle: the
  // window itself where it draws its own border, the client area and the decoration expected
  // around it where a window manager decorates it.
  QRect PlacedGeometry() const;
  // The widget's client area for an outer rectangle: inside the decoration of a decorated one.
  QRect ClientRect(const QRect& outer) const;
  // Passes the window's outer rectangle into the model; the model's answer (the layout rule's
  // correction) is requested once afterwards, only where it differs from the window.
  void ReportPlacement(bool move, bool resize, const QRect& placed);
  // The outer rectangle the X server holds while no window manager keeps the window.
  std::optional<QRect> ServerGeometry() const;
  void ApplyVisible(forms::Control& control);
  void ShowFirstTime();
  void ApplySmallestSize();
  QRect PixelRect(const forms::Control& control) const;

  forms::Form& form_;
  QPointer<FormWindow> window_;
  QObject context_;  // owns the widgets' connections into the model
  std::map<const forms::Control*, QPointer<QWidget>> widgets_;
  mutable std::map<const forms::Control*, HWND> handles_;
  // Sizes and positions requested and not yet confirmed by the window system.
  std::deque<QSize> requested_sizes_;
  std::deque<QPoint> requested_positions_;
  QSize smallest_client_;
  bool reporting_ = false;
  bool apply_after_report_ = false;
  // The window manager's decoration around a decorated window, as expected before it was first
  // shown: the form's geometry is its outer rectangle, the widget's the client area inside.
  x11::FrameExtents decoration_;
  bool decorated_ = false;
  bool close_disabled_ = false;
  bool shown_before_ = false;
};

class QtForms : public forms::FormsBackend {
 public:
  std::unique_ptr<forms::FormPeer> CreatePeer(forms::Form& form) override;
  // The peer of the form or control with that handle; null for other windows.
  static QtFormPeer* PeerOf(HWND hwnd);
  static forms::Control* ControlOf(HWND hwnd);
  // The handles of the loaded forms.
  static std::vector<HWND> FormHandles();
};

}  // namespace tz::qt
