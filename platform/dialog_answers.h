// How every backend's dialogs write their answers into the records, so that the fake answers
// exactly as the real dialogs do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace tz::platform {

// Writes `value` and its NUL at the start of `buffer`, keeping the rest; false, writing nothing,
// when they do not fit into `max_bytes`.
bool WriteBuffer(std::string& buffer, std::size_t max_bytes, std::string_view value);

// A file dialog's answer for the chosen file `path`: the path in lpstrFile and its name in
// lpstrFileTitle (when the record gives it a size), both as the file calls take names
// (text::ToFileName); nFileOffset and nFileExtension as byte offsets into the path. The file's
// folder (the root for a file in the root) becomes the current folder, as the system's dialogs
// leave it. A path or name too long for its buffer is a failure (FALSE), never cut.
BOOL AnswerFileDialog(OPENFILENAME& ofn, const Text& path);

}  // namespace tz::platform
