#include "platform/forms/form.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/runtime.h"

namespace tz::forms {

namespace {
// Forms that have a peer now, counted across the program by Load and Unload.
int loaded_forms = 0;
}  // namespace

Form::Form() : Control(nullptr) {
  SetVisible(false);
}

Form::~Form() {
  Unload();
}

void Form::SetDesignClientArea(Twips left, Twips top, Twips width, Twips height) {
  Place(left, top, width, height);
}

void Form::Load() {
  if (peer_ != nullptr) return;
  // The design size is the client area; the outer size adds what the native window's border
  // takes, which only the peer knows.
  const Twips client_width = Width();
  const Twips client_height = Height();
  // The peer must exist before the outer size is computed, since the non-client sizes are 0
  // without it.
  peer_ = platform::Required(platform::Backend().forms, "forms").CreatePeer(*this);
  ++loaded_forms;
  if (smallest_width_ > 0 || smallest_height_ > 0) {
    peer_->SmallestClientArea(smallest_width_, smallest_height_);
  }
  // A design width of 3000 with 8 border pixels at 15 twips each gives 3120. Place does not
  // notify, hence the call below.
  Place(Left(), Top(), client_width + NonClientWidth(), client_height + NonClientHeight());
  Notify(Change::Geometry);
}

void Form::Unload() {
  if (peer_ == nullptr) return;
  // Hidden while the peer can still be told; a later Show also relies on the flag being false.
  SetVisible(false);
  peer_.reset();
  active_control_ = nullptr;
  --loaded_forms;
}

void Form::Show() {
  Load();
  if (Visible()) return;
  SetVisible(true);
  if (active_control_ == nullptr) FocusFirstControl();
}

void Form::BringToFront() {
  if (Loaded() && Visible()) Notify(Change::Activate);
}

void Form::FocusFirstControl() {
  Control* first = nullptr;
  for (Control* control : controls_) {
    if (!control->TakesFocus() || !control->Visible() || !control->Enabled()) continue;
    // On equal tab indexes the control registered first wins.
    if (first == nullptr || control->TabIndex() < first->TabIndex()) first = control;
  }
  if (first != nullptr) first->TakeFocus();
}

Twips Form::NonClientWidth() const {
  return peer_ ? peer_->NonClientWidthPixels() * platform::Screen().TwipsPerPixelX() : 0;
}

Twips Form::NonClientHeight() const {
  return peer_ ? peer_->NonClientHeightPixels() * platform::Screen().TwipsPerPixelY() : 0;
}

Twips Form::ScaleWidth() const {
  // An outer size smaller than the border gives 0, not a negative size.
  return std::max<Twips>(0, Width() - NonClientWidth());
}

Twips Form::ScaleHeight() const {
  return std::max<Twips>(0, Height() - NonClientHeight());
}

void Form::SetCaption(Text caption) {
  caption_ = std::move(caption);
  Notify(Change::Caption);
}

void Form::SetIcon(PictureRef icon) {
  icon_ = std::move(icon);
  Notify(Change::Icon);
}

void Form::SetFont(const forms::Font& font) {
  font_ = font;
  Notify(Change::Font);
}

void Form::PopupMenu(MenuItem& menu, int flags) {
  if (peer_ == nullptr) return;
  if (MenuItem* chosen = peer_->PopupMenu(menu, flags)) chosen->InputClick();
}

void Form::SetSmallestClientArea(int width_pixels, int height_pixels) {
  smallest_width_ = width_pixels;
  smallest_height_ = height_pixels;
  if (peer_ != nullptr) peer_->SmallestClientArea(width_pixels, height_pixels);
}

void Form::InputResized(Twips width, Twips height) {
  Move(Left(), Top(), width, height);
}

void Form::InputMoved(Twips left, Twips top) {
  Move(left, top);
}

void Form::InputDisplayChanged(Twips left, Twips top, Twips width, Twips height) {
  if (DisplayChange) DisplayChange(left, top, width, height);
}

void Form::InputClosed() {
  if (CloseRequested) {
    CloseRequested();
    return;
  }
  Unload();
  if (loaded_forms == 0) platform::End();
}

void Form::OnResized() {
  if (Resize) Resize();
}

void Form::Unregister(Control* control) {
  // Keeps the form from pointing at a destroyed control.
  if (active_control_ == control) active_control_ = nullptr;
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

}  // namespace tz::forms
