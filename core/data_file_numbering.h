// The automatic names of frame data files: "TData01.tzd" for the first, then one above the
// largest number found in the folder.
#pragma once

#include <vector>

#include "platform/text.h"

namespace tz {

// The pattern of automatic names, matched as the file system matches names.
inline const Text kDataFilePattern = u"TData*.tzd";

// The name proposed next, given the names matching the pattern: each name's two characters
// just before ".tzd" read as Val reads them, the largest of them rounded (halves to even),
// plus one, written with at least two digits.
Text NextDataFileName(const std::vector<Text>& names);

// The name proposed next for `folder`, from the names of its non-hidden files.
Text ProposeDataFileName(const Text& folder);

}  // namespace tz
