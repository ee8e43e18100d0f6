/*
 * Holds the shared state of a control and reports its changes to the native peer of its form. The
 * setters store the new value first and then call Notify, which finds the peer through the form.
 * While the form is not loaded there is no peer, so a change is only stored.
 */
#include "platform/forms/control.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace tz::forms {

Control::Control(Control* container)
    : container_(container), form_(container != nullptr ? &container->Parent() : nullptr) {
  if (form_ != nullptr) form_->Register(this);
}

// The form is reached directly: containers of the same form may already be gone.
Control::~Control() {
  if (form_ != nullptr) form_->Unregister(this);
}

Form& Control::Parent() {
  // Only a Form may pass a null container, because this cast relies on it.
  return form_ != nullptr ? *form_ : static_cast<Form&>(*this);
}

const Form& Control::Parent() const {
  return const_cast<Control*>(this)->Parent();
}

void Control::Place(Twips left, Twips top, Twips width, Twips height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void Control::Move(Twips left, Twips top, std::optional<Twips> width, std::optional<Twips> height) {
  const Twips new_width = width.value_or(width_);
  const Twips new_height = height.value_or(height_);
  const bool resized = new_width != width_ || new_height != height_;
  // This also ends the recursion when a resize handler sets the size it already has.
  if (left == left_ && top == top_ && !resized) return;
  Place(left, top, new_width, new_height);
  Notify(Change::Geometry);
  if (resized) OnResized();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(Change::Visible);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Change::Enabled);
}

void Control::Refresh() {
  Notify(Change::Repaint);
}

HWND Control::hWnd() const {
  const FormPeer* peer = Parent().Peer();
  return peer != nullptr ? peer->Handle(*this) : 0;
}

void Control::TakeFocus() {
  // Recorded even without a peer, so a later Show keeps this choice.
  Parent().active_control_ = this;
  Notify(Change::Focus);
}

void Control::Notify(Change what) {
  if (FormPeer* peer = Parent().Peer()) peer->Changed(*this, what);
}

}  // namespace tz::forms
