// A loaded picture as the forms runtime holds it: decoded by a backend, shown by its peers.
#pragma once

#include <memory>

namespace tz::forms {

using Twips = float;

// Each backend derives its own picture (a decoded image, a metafile, a size alone in the fake
// backend); the model only asks for the natural size.
class Picture {
 public:
  virtual ~Picture() = default;
  // Natural size in twips (a bitmap's pixels at the screen's twips per pixel; for a metafile,
  // the size it declares).
  virtual Twips Width() const = 0;
  virtual Twips Height() const = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace tz::forms
