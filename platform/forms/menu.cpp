/*
 * Links each new item into its parent's list and raises Click when chosen.
 */
#include "platform/forms/menu.h"

namespace tz::forms {

MenuItem::MenuItem(MenuItem* parent, Text caption) : parent_(parent), caption_(std::move(caption)) {
  if (parent_ != nullptr) parent_->items_.push_back(this);
}

void MenuItem::InputClick() {
  if (Click) Click();
}

}  // namespace tz::forms
