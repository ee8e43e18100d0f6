// The size in pixels that a picture file of a library format declares in its first bytes, read
// before the file is read whole, so that a file whose pixels the budget could never take is
// refused before its bytes are read.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pictures/shrink.h"

namespace tz::pictures {

// How many first bytes DeclaredSize needs.
constexpr std::size_t kDeclaredSizeBytes = 30;

// The width and height that a PNG (its IHDR), GIF (its logical screen) or WebP (its VP8X canvas,
// or its one lossless or lossy image) declares in `head`; empty for another kind, a head too
// short, or one that declares no size. The decoders charge the whole picture again from what
// their library reads; this is the least it will take.
std::optional<Size> DeclaredSize(std::string_view head);

}  // namespace tz::pictures
