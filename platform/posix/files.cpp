#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace tz::platform {

namespace {

// The path as the file system holds it; empty for a path with a NUL, which the system would cut
// there and so take for another file.
std::string NativePath(const Text& path) {
  if (path.find(u'\0') != Text::npos) return {};
  return text::ToFileName(path);
}

bool IsHiddenName(const std::string& name) {
  return !name.empty() && name.front() == '.';
}

std::string BaseName(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

bool StatIs(const std::string& path, mode_t type) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Calls `visit` with each entry name of a folder; stops when it returns false.
template <class Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (!visit(std::string(entry->d_name))) break;
  }
  closedir(dir);
}

}  // namespace

bool FileExists(const Text& path) {
  const std::string native = NativePath(path);
  return !native.empty() && !IsHiddenName(BaseName(native)) && StatIs(native, S_IFREG);
}

bool FolderExists(const Text& path) {
  const std::string native = NativePath(path);
  return !native.empty() && !IsHiddenName(BaseName(native)) && StatIs(native, S_IFDIR);
}

std::vector<Text> ListFiles(const Text& folder, const Text& pattern) {
  std::vector<Text> names;
  if (folder.find(u'\0') != Text::npos) return names;
  const std::string native_folder = NativePath(folder);
  ForEachEntry(native_folder, [&](const std::string& name) {
    if (IsHiddenName(name)) return true;
    const Text text_name = text::FromFileName(name);
    if (MatchesPattern(text_name, pattern) && StatIs(native_folder + "/" + name, S_IFREG)) {
      names.push_back(text_name);
    }
    return true;
  });
  return names;
}

bool DirectorySearch(const Text& path, bool include_folders) {
  std::string native = NativePath(path);
  // A folder written with a trailing separator is searched as the folder itself.
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.empty()) return false;
  const std::size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : native.substr(0, slash);
  const std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
  if (last.empty() || last == "." || last == "..")
    return include_folders && StatIs(native, S_IFDIR);
  const Text pattern = text::FromFileName(last);
  bool found = false;
  ForEachEntry(folder, [&](const std::string& name) {
    if (IsHiddenName(name) || !MatchesPattern(text::FromFileName(name), pattern)) return true;
    const std::string full = folder + "/" + name;
    found = StatIs(full, S_IFREG) || (include_folders && StatIs(full, S_IFDIR));
    return !found;
  });
  return found;
}

namespace {

// Reads a regular file; past `max_bytes` it stops and, unless `keep_head`, fails.
std::optional<std::string> ReadBounded(const Text& path, std::size_t max_bytes, bool keep_head) {
  const std::string native = NativePath(path);
  if (native.empty() || !StatIs(native, S_IFREG)) return std::nullopt;
  const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // A file that is already larger than the bound is refused before anything is read (a sparse
  // file of gigabytes costs nothing to make); one that grows while it is read stops at the bound.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      (!keep_head && static_cast<std::uint64_t>(info.st_size) > max_bytes)) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  if (!keep_head) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  bool ok = true;
  while (bytes.size() < max_bytes || !keep_head) {
    const std::size_t want =
        keep_head ? std::min(sizeof buffer, max_bytes - bytes.size()) : sizeof buffer;
    const ssize_t got = read(fd, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!keep_head && bytes.size() + static_cast<std::size_t>(got) > max_bytes) {
      ok = false;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

class PosixFileReader : public FileReader {
 public:
  PosixFileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~PosixFileReader() override { close(fd_); }
  PosixFileReader(const PosixFileReader&) = delete;
  PosixFileReader& operator=(const PosixFileReader&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::optional<std::size_t> Read(std::uint64_t offset, char* buffer, std::size_t count) override {
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    for (;;) {
      const ssize_t got = pread(fd_, buffer, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      return static_cast<std::size_t>(got);
    }
  }

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<FileReader> OpenFileReader(const Text& path) {
  const std::string native = NativePath(path);
  if (native.empty() || !StatIs(native, S_IFREG)) return nullptr;
  const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileReader>(fd, static_cast<std::uint64_t>(info.st_size));
}

std::optional<std::string> ReadFile(const Text& path, std::size_t max_bytes) {
  return ReadBounded(path, max_bytes, false);
}

std::optional<std::string> ReadFileHead(const Text& path, std::size_t max_bytes) {
  return ReadBounded(path, max_bytes, true);
}

bool ReplaceFile(const Text& path, std::string_view bytes) {
  std::string native = NativePath(path);
  if (native.empty()) return false;
  // Through a symbolic link the file it names is replaced, and the link stays.
  char resolved[PATH_MAX];
  struct stat link {};
  if (lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      realpath(native.c_str(), resolved) != nullptr) {
    native = resolved;
  }
  // Only a regular file is replaced: never a folder, a device, a FIFO or a socket.
  struct stat existing_entry {};
  if (stat(native.c_str(), &existing_entry) == 0 && !S_ISREG(existing_entry.st_mode)) return false;
  // A read-only file in the way is not replaced, as the system would refuse to open it.
  if (access(native.c_str(), F_OK) == 0 && access(native.c_str(), W_OK) != 0) return false;
  std::string temp = native + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t written = 0; ok && written < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) written += static_cast<std::size_t>(put);
  }
  ok = ok && fsync(fd) == 0;
  // The new file keeps the old one's permissions, or gets what the user's umask gives.
  struct stat existing {};
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode =
      stat(native.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~mask;
  ok = fchmod(fd, ok ? mode : 0600) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), native.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

Text CurrentFolder() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? text::FromFileName(buffer) : Text();
}

bool SetCurrentFolder(const Text& path) {
  return chdir(NativePath(path).c_str()) == 0;
}

}  // namespace tz::platform
