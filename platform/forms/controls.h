// The controls that forms hold: picture boxes, images, frames, text boxes, option buttons and
// command buttons.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/font.h"

namespace tz::forms {

// A control with a caption.
class CaptionedControl : public Control {
 public:
  using Control::Control;
  const Text& Caption() const { return caption_; }
  void SetCaption(Text caption);

 private:
  Text caption_;
};

// A box with a background colour that may show a picture; it contains other controls.
class PictureBox : public Control {
 public:
  using Control::Control;
  std::int32_t BackColor() const { return back_color_; }
  void SetBackColor(std::int32_t color);
  int BorderStyle() const { return border_style_; }
  void SetBorderStyle(int style) { border_style_ = style; }
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size) { auto_size_ = auto_size; }
  const PictureRef& Picture() const { return picture_; }
  // With AutoSize the box takes exactly the picture's size (no border is added).
  void SetPicture(PictureRef picture);

  MouseHandler MouseDown;
  void InputMouseDown(int button, int shift, Twips x, Twips y);

 private:
  std::int32_t back_color_ = 0x00FFFFFF;
  int border_style_ = 1;
  bool auto_size_ = false;
  PictureRef picture_;
};

// Shows a picture; with Stretch the picture is scaled to fill the control. BorderStyle 1 draws a
// single sunken border, 2 pixels wide on every side, inside the control's size.
class Image : public Control {
 public:
  using Control::Control;
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  int BorderStyle() const { return border_style_; }
  void SetBorderStyle(int style) { border_style_ = style; }
  const PictureRef& Picture() const { return picture_; }
  void SetPicture(PictureRef picture);

  MouseHandler MouseDown;
  void InputMouseDown(int button, int shift, Twips x, Twips y);

 private:
  bool stretch_ = false;
  int border_style_ = 0;
  PictureRef picture_;
};

// A labelled group that contains other controls.
class Frame : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
};

class TextBox : public Control {
 public:
  using Control::Control;
  bool TakesFocus() const override { return true; }
  const Text& GetText() const { return text_; }
  void SetText(Text text);
  void SetFocus();

  // The user edited the text.
  void InputText(Text text) { text_ = std::move(text); }

 private:
  Text text_;
};

class CommandButton : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  bool TakesFocus() const override { return true; }
  const forms::Font& Font() const { return font_; }
  void SetFont(const forms::Font& font);
  void SetFocus();

  ClickHandler Click;
  void InputClick();

 private:
  forms::Font font_;
};

// One of a group of option buttons: the buttons that share a container form one group, of which
// at most one is selected.
class OptionButton : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  bool TakesFocus() const override { return true; }
  bool Value() const { return value_; }
  // Selecting a button clears the others of its group and, when it was not selected, raises
  // Click, as a user's selection does.
  void SetValue(bool value);

  ClickHandler Click;
  // The user selected this button: it becomes the group's selection and raises Click.
  void InputClick();

 private:
  bool value_ = false;
};

}  // namespace tz::forms
