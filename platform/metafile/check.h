// A metafile's playing counted without drawing it, before any of its work is done, and for a
// player that cannot be bounded while it plays (the system's own): whether the picture stays
// within its load's budget of work and memory at the size it will be shown.
#pragma once

#include <cstdint>
#include <string_view>

namespace tz::pictures {
class LoadBudget;
struct Metafile;
}  // namespace tz::pictures

namespace tz::metafile {

// True when playing the metafile onto an image of `width` × `height` pixels stays within the
// load's `budget`: its work, from the cost model (drawing_cost.h), is spent there, and the memory
// of its objects is held there while they would live, beside what the load holds already (the
// image among it). False when it would not, or when `bytes` are not a metafile.
bool CheckMetafile(const pictures::Metafile& metafile, int width, int height,
                   pictures::LoadBudget& budget);
// The same with a budget of its own, which holds the image besides.
bool CheckMetafile(std::string_view bytes, int width, int height);
bool CheckMetafile(const pictures::Metafile& metafile, int width, int height);

// The bytes of an image of `width` × `height` pixels that a metafile is played into.
std::uint64_t ImageBytes(int width, int height);

}  // namespace tz::metafile
