#pragma once

// The pictures the frame window carries, built into the program as the
// exact bytes of their files (library tazel_assets, see CMakeLists.txt).

#include <cstddef>

namespace tz::assets {

// Application icon: a Windows .ico holding one 32x32 image in 16 colours.
extern const unsigned char tazel_ico[];
extern const std::size_t tazel_ico_size;

// Title card: a Windows .bmp, 250x150 pixels in 16 colours.
extern const unsigned char titlecard_bmp[];
extern const std::size_t titlecard_bmp_size;

}  // namespace tz::assets
