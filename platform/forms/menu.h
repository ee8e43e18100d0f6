#pragma once

#include <vector>

#include "platform/forms/control.h"

namespace tz::forms {

// vbPopupMenuRightButton: an item can be chosen with the right button as well as the left.
constexpr int vbPopupMenuRightButton = 2;

// A menu item; an item with children opens a submenu, the caption "-" is a separator.
class MenuItem {
 public:
  explicit MenuItem(MenuItem* parent, Text caption = {});
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const Text& Caption() const { return caption_; }
  void SetCaption(Text caption) { caption_ = std::move(caption); }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsSeparator() const { return caption_ == u"-"; }

  const std::vector<MenuItem*>& Items() const { return items_; }
  MenuItem* ParentItem() const { return parent_; }

  ClickHandler Click;
  // The item was chosen: raises Click.
  void InputClick();

 private:
  MenuItem* parent_;
  std::vector<MenuItem*> items_;
  Text caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
};

}  // namespace tz::forms
