// The frame's layout in pixels: the client area holds the frame colour, and the picture stands
// inside it with a margin all round and a sunken border of its own.
#pragma once

#include <cstdint>

namespace tz {

// From the client area's edge to the picture's border, on every side.
constexpr std::int32_t kPictureMarginPixels = 10;
// The picture's sunken border, on every side.
constexpr std::int32_t kPictureBorderPixels = 2;
// What the frame window adds around the picture, in each direction: margin and border on both
// sides (the window's own border comes on top, as BorderTwips).
constexpr std::int32_t kFramePixels = 2 * (kPictureMarginPixels + kPictureBorderPixels);
// A client area with no room for the margins in one direction is widened to this size.
constexpr std::int32_t kWidenedClientPixels = 25;
// The smallest client area the window's border lets a drag end at: just more than the margins,
// so that a drag never ends at a size the layout has to widen.
constexpr std::int32_t kSmallestClientPixels = 2 * kPictureMarginPixels + 1;

}  // namespace tz
