#include "platform/posix/file_pair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shell.h"

namespace tz::platform::posix {

namespace {

HRESULT FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return HRESULT_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return E_ACCESSDENIED;
    default:
      return E_FAIL;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A name may be replaced when nothing holds it, or a file that its owner may write.
HRESULT CheckReplaceable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? S_OK : FromErrno(errno);
  if (S_ISDIR(info.st_mode)) return E_ACCESSDENIED;
  const bool read_only = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (read_only || access(path.c_str(), W_OK) != 0) return E_ACCESSDENIED;
  return S_OK;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// A complete copy of `file` under a hidden temporary name in its folder; empty on failure, with
// `error` set.
std::string WriteTemporary(const FileToWrite& file, HRESULT& error) {
  // A short name, so that a name near the file system's limit still has a temporary file.
  std::string name = FolderOf(file.path) + "/.tazel-new-XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = FromErrno(errno);
    return {};
  }
  const bool ok =
      fchmod(fd, file.mode & ~CurrentUmask()) == 0 && WriteAll(fd, file.bytes) && fsync(fd) == 0;
  const int saved = errno;
  if (close(fd) != 0 || !ok) {
    error = FromErrno(ok ? errno : saved);
    unlink(name.c_str());
    return {};
  }
  return name;
}

// A second name for the file at `path`, so that it can be put back; empty when there is no file
// or the file system cannot link it.
std::string KeepOld(const std::string& path) {
  std::string name = FolderOf(path) + "/.tazel-old-XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return {};
  close(fd);
  unlink(name.c_str());
  return link(path.c_str(), name.c_str()) == 0 ? name : std::string();
}

}  // namespace

HRESULT WriteFilePair(const FileToWrite& first, const FileToWrite& second) {
  for (const FileToWrite* file : {&first, &second}) {
    if (const HRESULT checked = CheckReplaceable(file->path); FAILED(checked)) return checked;
  }
  HRESULT error = E_FAIL;
  const std::string first_temp = WriteTemporary(first, error);
  if (first_temp.empty()) return error;
  const std::string second_temp = WriteTemporary(second, error);
  if (second_temp.empty()) {
    unlink(first_temp.c_str());
    return error;
  }
  const std::string first_old = KeepOld(first.path);
  struct stat ignored {};
  const bool first_existed = !first_old.empty() || lstat(first.path.c_str(), &ignored) == 0;
  HRESULT result = S_OK;
  if (rename(first_temp.c_str(), first.path.c_str()) != 0) {
    result = FromErrno(errno);
    unlink(first_temp.c_str());
    unlink(second_temp.c_str());
  } else if (rename(second_temp.c_str(), second.path.c_str()) != 0) {
    // Put the first file back as it was.
    result = FromErrno(errno);
    unlink(second_temp.c_str());
    if (!first_old.empty())
      rename(first_old.c_str(), first.path.c_str());
    else if (!first_existed)
      unlink(first.path.c_str());
  }
  if (!first_old.empty()) unlink(first_old.c_str());
  return result;
}

}  // namespace tz::platform::posix
