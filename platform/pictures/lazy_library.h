// A shared library opened the first time a picture of its format is decoded, so that a frame
// showing other formats never maps it, nor what it links (libheif brings an HEVC and an AV1
// encoder with its decoders): every frame on a desktop would pay for their pages otherwise.
#pragma once

#include <dlfcn.h>

namespace tz::pictures {

class LazyLibrary {
 public:
  // `soname` is the library's ABI name, as the build found it; it stays open for good.
  explicit LazyLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The function of that name, typed as its declaration; null when the library or the function
  // is missing.
  template <typename Function>
  Function* Find(const char* name) const {
    return handle_ == nullptr ? nullptr : reinterpret_cast<Function*>(dlsym(handle_, name));
  }
  // Sets `function` to the one of that name; false when it is missing.
  template <typename Function>
  bool Bind(Function*& function, const char* name) const {
    function = Find<Function>(name);
    return function != nullptr;
  }

 private:
  void* handle_;
};

}  // namespace tz::pictures
