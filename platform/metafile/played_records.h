// What a picture keeps of a metafile to play it again: the records a player plays, in bytes of
// their own, without the rest of the file (escapes, comments, records no player draws), which
// may be nearly all of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pictures/metafile.h"

namespace tz::metafile {

// Whether a player applies or draws records of `function`.
bool IsPlayed(std::uint16_t function);

// The bytes of the records a player plays: what KeepPlayedRecords keeps.
std::size_t PlayedBytes(const pictures::Metafile& metafile);

// Copies the played records of `metafile` into new bytes and points its records into them;
// the bytes it pointed into before may then be let go.
std::shared_ptr<const std::string> KeepPlayedRecords(pictures::Metafile& metafile);

}  // namespace tz::metafile
