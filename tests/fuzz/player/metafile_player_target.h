// The fuzz target of the Qt backend's metafile player: the libFuzzer program fuzz_metafile_player
// runs it, and the backend tests replay its seeds and saved regressions.
#pragma once

#include <string>
#include <string_view>

namespace tz::fuzz {

// Parses one input (expand.h) as a metafile and plays it at its fitted size, no larger than
// 128 × 96 pixels; returns what went wrong, empty when every check held. Needs a
// QGuiApplication.
std::string PlayMetafileInput(std::string_view input);

}  // namespace tz::fuzz
