// A metafile's playing counted without drawing it, for a player that cannot be bounded while it
// plays (the system's own): whether the picture stays within the work bound and the memory
// budget at the size it will be shown.
#pragma once

#include <cstdint>
#include <string_view>

namespace tz::pictures {
struct Metafile;
}

namespace tz::metafile {

// True when playing the metafile onto an image of `width` × `height` pixels stays within about
// a second of drawing and, with the image, within the picture memory budget. False when it
// would not, or when `bytes` are not a metafile.
bool CheckMetafile(std::string_view bytes, int width, int height);
bool CheckMetafile(const pictures::Metafile& metafile, int width, int height);

// The memory left for the playing's own objects once its image of `width` × `height` is held;
// 0 when the image alone takes the budget.
std::uint64_t MemoryBesideImage(int width, int height);

}  // namespace tz::metafile
