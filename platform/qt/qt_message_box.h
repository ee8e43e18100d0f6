// The message box of MsgBox, centred by its outer size over its owner.
#pragma once

#include <QMessageBox>
#include <QPointer>

namespace tz::qt {

// A message box over its owner: the program's active window, else a dialog of ours that is
// shown, else the frame; over the primary monitor when no window of ours is shown (at start).
// It is placed before it is mapped, by its size and the decoration the window manager adds. It
// stays a window of its own (not the owner's transient), so that a frame pinned below the other
// windows takes no message box down with it.
class OwnedMessageBox : public QMessageBox {
 public:
  OwnedMessageBox(Icon icon, const QString& title, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace tz::qt
