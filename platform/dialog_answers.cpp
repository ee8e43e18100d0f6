/*
 * Turns a chosen path into the answer fields of a file dialog's record. The two buffers are
 * written first, and a text that does not fit ends the answer before the offsets and the current
 * folder are touched.
 */
#include "platform/dialog_answers.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace tz::platform {

bool WriteBuffer(std::string& buffer, std::size_t max_bytes, std::string_view value) {
  // The added 1 is the NUL: with max_bytes 256, 255 bytes fit and 256 do not.
  if (value.size() + 1 > max_bytes) return false;
  if (buffer.size() < value.size() + 1) buffer.resize(value.size() + 1);
  buffer.replace(0, value.size(), value);
  buffer[value.size()] = '\0';
  return true;
}

BOOL AnswerFileDialog(OPENFILENAME& ofn, const Text& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  const Text name = slash == Text::npos ? path : path.substr(slash + 1);
  const std::string path_bytes = text::ToFileName(path);
  if (!WriteBuffer(ofn.lpstrFile, ofn.nMaxFile, path_bytes)) return FALSE;
  if (ofn.nMaxFileTitle > 0 &&
      !WriteBuffer(ofn.lpstrFileTitle, ofn.nMaxFileTitle, text::ToFileName(name))) {
    return FALSE;
  }
  // Measured on the converted folder part, because a character may take more than one byte there.
  const std::size_t offset =
      slash == Text::npos ? 0 : text::ToFileName(path.substr(0, slash + 1)).size();
  const std::size_t dot = path_bytes.rfind('.');
  ofn.nFileOffset = static_cast<WORD>(offset);
  // A dot before the name belongs to a folder. With "/" as separator, "/a.b/c" has offset 5 and
  // its dot at 2, giving 0; "/a.b/c.wmf" has its dot at 6, giving 7.
  ofn.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= offset ? dot + 1 : 0);
  if (slash != Text::npos) {
    // The separator stays on a root ("/", "C:\"), whose name would be empty or a drive.
    Text folder = path.substr(0, slash);
    if (folder.empty() || folder.back() == u':') folder += kPathSeparator;
    SetCurrentFolder(folder);
  }
  return TRUE;
}

}  // namespace tz::platform
