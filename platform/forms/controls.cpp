/*
 * Implements the setters and user input of the controls. A setter stores its value and notifies
 * the peer, while the Input methods raise the event handlers, which may be empty.
 */
#include "platform/forms/controls.h"

#include "platform/forms/form.h"

namespace tz::forms {

void CaptionedControl::SetCaption(Text caption) {
  caption_ = std::move(caption);
  Notify(Change::Caption);
}

void PictureBox::SetBackColor(std::int32_t color) {
  back_color_ = color;
  Notify(Change::BackColor);
}

void PictureBox::SetPicture(PictureRef picture) {
  picture_ = std::move(picture);
  Notify(Change::Picture);
  // The peer learns of the picture before the new size; SetAutoSize alone does not resize the box.
  if (auto_size_ && picture_) Move(Left(), Top(), picture_->Width(), picture_->Height());
}

void PictureBox::InputMouseDown(int button, int shift, Twips x, Twips y) {
  if (MouseDown) MouseDown(button, shift, x, y);
}

void Image::SetPicture(PictureRef picture) {
  picture_ = std::move(picture);
  Notify(Change::Picture);
}

void Image::InputMouseDown(int button, int shift, Twips x, Twips y) {
  if (MouseDown) MouseDown(button, shift, x, y);
}

void TextBox::SetText(Text text) {
  text_ = std::move(text);
  Notify(Change::Text);
}

void TextBox::SetFocus() {
  TakeFocus();
}

void CommandButton::SetFont(const forms::Font& font) {
  font_ = font;
  Notify(Change::Font);
}

void CommandButton::SetFocus() {
  TakeFocus();
}

void CommandButton::InputClick() {
  if (Click) Click();
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  value_ = value;
  Notify(Change::Value);
  // A button being cleared stops here, so clearing the others goes one level deep and raises no
  // Click for them.
  if (!value) return;
  for (Control* other : Parent().Controls()) {
    auto* option = dynamic_cast<OptionButton*>(other);
    if (option != nullptr && option != this && option->Container() == Container()) {
      option->SetValue(false);
    }
  }
  // Raised after the loop, so the handler finds the rest of the group already cleared.
  if (Click) Click();
}

void OptionButton::InputClick() {
  // SetValue would return early for a selected button, so Click is raised here.
  if (value_) {
    if (Click) Click();
    return;
  }
  SetValue(true);
}

}  // namespace tz::forms
