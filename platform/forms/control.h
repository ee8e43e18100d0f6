// The forms model: controls that keep their own state in twips and raise their events at once.
#pragma once

#include <functional>
#include <optional>

#include "platform/forms/peer.h"
#include "platform/forms/picture.h"
#include "platform/text.h"
#include "platform/types.h"

namespace tz::forms {

class Form;

// Mouse buttons as MouseDown reports them.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

using MouseHandler = std::function<void(int button, int shift, Twips x, Twips y)>;
using ClickHandler = std::function<void()>;

// A control placed on a form, or inside a container control of the same form. The form itself
// is a control too (with no form above it).
class Control {
 public:
  // `container` is the form or a container control (a picture box, a frame).
  explicit Control(Control* container);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Twips Left() const { return left_; }
  Twips Top() const { return top_; }
  Twips Width() const { return width_; }
  Twips Height() const { return height_; }
  void SetLeft(Twips left) { Move(left, top_, width_, height_); }
  void SetTop(Twips top) { Move(left_, top, width_, height_); }
  void SetWidth(Twips width) { Move(left_, top_, width, height_); }
  void SetHeight(Twips height) { Move(left_, top_, width_, height); }
  // Moves the control, and sizes it when a width or height is given.
  void Move(Twips left, Twips top, std::optional<Twips> width = {},
            std::optional<Twips> height = {});

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The place in the order of the Tab key, lowest first.
  int TabIndex() const { return tab_index_; }
  void SetTabIndex(int index) { tab_index_ = index; }
  // True for the controls that take the keyboard focus (text boxes and buttons).
  virtual bool TakesFocus() const { return false; }

  // Repaints the control.
  void Refresh();

  HWND hWnd() const;
  Control* Container() const { return container_; }
  // The form this control belongs to.
  Form& Parent();
  const Form& Parent() const;

 protected:
  // Sets the design geometry without notifying anyone (the form is not loaded yet).
  void Place(Twips left, Twips top, Twips width, Twips height);
  void Notify(Change what);
  // Makes this control the form's active control and gives it the focus.
  void TakeFocus();
  // Called after the size changed, before the move returns.
  virtual void OnResized() {}

 private:
  friend class Form;
  Control* container_;
  Form* form_;  // null for the form itself
  Twips left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  int tab_index_ = 0;
};

}  // namespace tz::forms
