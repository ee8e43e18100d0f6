// Files and folders as the program sees them. Paths are the program's text; each backend hands
// them to the system as it holds file names (text::ToFileName). A name that begins with "." is
// hidden; only regular files count as files (no folders, devices, FIFOs or sockets). A path holding
// a NUL names nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace tz::platform {

// True when `path` names an existing regular file that is not hidden.
bool FileExists(const Text& path);
// True when `path` names an existing folder that is not hidden.
bool FolderExists(const Text& path);

// The names (without folder) of the regular, non-hidden files in `folder` that match
// `pattern` ("*" and "?", case-insensitive), in the order the system lists them.
std::vector<Text> ListFiles(const Text& folder, const Text& pattern);
// A directory search for `path`, whose last part may hold "*" and "?": true when an entry
// matches. Regular non-hidden files always count; non-hidden folders count with
// `include_folders`. A path without a folder part is searched in the current folder.
bool DirectorySearch(const Text& path, bool include_folders);
// "*" and "?" matched against a whole name, case-insensitively.
bool MatchesPattern(const Text& name, const Text& pattern);

// The whole content of a regular file, at most `max_bytes`; empty when it cannot be read or
// is larger.
std::optional<std::string> ReadFile(const Text& path, std::size_t max_bytes);
// The first `max_bytes` of a regular file, all of it when it is shorter; empty when it cannot be
// read. A caller that asks for one byte more than it uses learns whether the file goes on.
std::optional<std::string> ReadFileHead(const Text& path, std::size_t max_bytes);
// A regular file open for reading in pieces, so that a large file is never held whole.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // The file's size when it was opened.
  virtual std::uint64_t Size() const = 0;
  // Up to `count` bytes from `offset` into `buffer`: how many were read, 0 at the end of the
  // file; empty when the read failed.
  virtual std::optional<std::size_t> Read(std::uint64_t offset, char* buffer,
                                          std::size_t count) = 0;
};
// Opens a regular file for reading; null when `path` names none or it cannot be opened.
std::unique_ptr<FileReader> OpenFileReader(const Text& path);
// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that a failed
// write leaves the old file as it was. False when anything failed; nothing half-written stays.
bool ReplaceFile(const Text& path, std::string_view bytes);

Text CurrentFolder();
bool SetCurrentFolder(const Text& path);

}  // namespace tz::platform
