#pragma once

#include <cassert>
#include <deque>
#include <utility>

namespace tz::forms {

// A control array: elements addressed by index from a base (0 for controls, 1 for menus),
// each element at a stable address.
template <class T>
class ControlArray {
 public:
  // `build` adds the elements in index order, each in the container it belongs to.
  template <class Build>
  ControlArray(int base, Build build) : base_(base) {
    build(*this);
  }

  template <class... Args>
  T& Add(Args&&... args) {
    return elements_.emplace_back(std::forward<Args>(args)...);
  }
  T& operator()(int index) {
    assert(Contains(index));
    return elements_[static_cast<std::size_t>(index - base_)];
  }
  const T& operator()(int index) const {
    assert(Contains(index));
    return elements_[static_cast<std::size_t>(index - base_)];
  }
  bool Contains(int index) const {
    return index >= base_ && index < base_ + static_cast<int>(elements_.size());
  }
  int LBound() const { return base_; }
  int UBound() const { return base_ + static_cast<int>(elements_.size()) - 1; }

 private:
  int base_;
  std::deque<T> elements_;
};

}  // namespace tz::forms
