// Files and folders on Windows. Hidden and system files do not count, as the forms runtime's
// own searches leave them out.
#include <windows.h>
#undef ReplaceFile

#include <algorithm>
#include <cstdint>

#include "platform/files.h"
#include "platform/win32/system/wide.h"

namespace tz::platform {

namespace {

constexpr ::DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr ::DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

::DWORD Attributes(const Text& path) {
  // A path holding a NUL names nothing: the system would read only the part before it.
  if (path.find(u'\0') != Text::npos) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(win32::Wide(path).c_str());
}

// Hidden, system, folder and device entries all fail here, whether the attributes come from a path
// or from a search entry.
bool IsFile(::DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (kNotAFile | kHiddenOrSystem)) == 0;
}

bool IsFolder(::DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & kHiddenOrSystem) == 0;
}

// Calls `visit` with each entry that matches `pattern` (a path whose last part may hold
// wildcards); stops when it returns false.
template <class Visit>
void ForEachMatch(const Text& pattern, Visit visit) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(win32::Wide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!visit(data)) break;
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

}  // namespace

bool FileExists(const Text& path) {
  return !path.empty() && IsFile(Attributes(path));
}

bool FolderExists(const Text& path) {
  return !path.empty() && IsFolder(Attributes(path));
}

std::vector<Text> ListFiles(const Text& folder, const Text& pattern) {
  std::vector<Text> names;
  ForEachMatch(folder + u"\\*", [&](const WIN32_FIND_DATAW& data) {
    const Text name = win32::FromWide(data.cFileName);
    if (IsFile(data.dwFileAttributes) && MatchesPattern(name, pattern)) names.push_back(name);
    return true;
  });
  return names;
}

bool DirectorySearch(const Text& path, bool include_folders) {
  Text search = path;
  while (search.size() > 3 && (search.back() == u'\\' || search.back() == u'/')) search.pop_back();
  if (search.empty()) return false;
  bool found = false;
  ForEachMatch(search, [&](const WIN32_FIND_DATAW& data) {
    const Text name = win32::FromWide(data.cFileName);
    if (name == u"." || name == u"..") return true;
    found = IsFile(data.dwFileAttributes) || (include_folders && IsFolder(data.dwFileAttributes));
    return !found;
  });
  return found || (include_folders && IsFolder(Attributes(search)));
}

namespace {

// Reads at most `max_bytes`; with `head` the first bytes of a longer file are the answer,
// otherwise a longer file is refused.
std::optional<std::string> ReadBounded(const Text& path, std::size_t max_bytes, bool head) {
  if (!IsFile(Attributes(path))) return std::nullopt;
  HANDLE file = CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // A file that is already larger than the bound is refused before anything is read (a sparse
  // file of gigabytes costs nothing to make); one that grows while it is read stops at the bound.
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) ||
      (!head && static_cast<std::uint64_t>(size.QuadPart) > max_bytes)) {
    CloseHandle(file);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  bool ok = true;
  while (bytes.size() < max_bytes || !head) {
    ::DWORD got = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) ok = false;
    if (!ok || got == 0) break;
    if (bytes.size() + got > max_bytes) {
      if (head) bytes.append(buffer, max_bytes - bytes.size());
      ok = head;
      break;
    }
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return bytes;
}

class Win32FileReader : public FileReader {
 public:
  Win32FileReader(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
  ~Win32FileReader() override { CloseHandle(file_); }
  Win32FileReader(const Win32FileReader&) = delete;
  Win32FileReader& operator=(const Win32FileReader&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::optional<std::size_t> Read(std::uint64_t offset, char* buffer, std::size_t count) override {
    // The position travels with each read, so that no shared file pointer is moved.
    OVERLAPPED at{};
    at.Offset = static_cast<::DWORD>(offset);
    at.OffsetHigh = static_cast<::DWORD>(offset >> 32);
    ::DWORD got = 0;
    const auto want = static_cast<::DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (::ReadFile(file_, buffer, want, &got, &at)) return got;
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return std::nullopt;
  }

 private:
  HANDLE file_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<FileReader> OpenFileReader(const Text& path) {
  if (!IsFile(Attributes(path))) return nullptr;
  HANDLE file = CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32FileReader>(file, static_cast<std::uint64_t>(size.QuadPart));
}

std::optional<std::string> ReadFile(const Text& path, std::size_t max_bytes) {
  return ReadBounded(path, max_bytes, false);
}

std::optional<std::string> ReadFileHead(const Text& path, std::size_t max_bytes) {
  return ReadBounded(path, max_bytes, true);
}

bool ReplaceFile(const Text& path, std::string_view bytes) {
  const ::DWORD existing = Attributes(path);
  if (path.empty() || (existing != INVALID_FILE_ATTRIBUTES &&
                       (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)) {
    return false;
  }
  const Text temp = path + u".tmp~";
  HANDLE file = CreateFileW(win32::Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::DWORD written = 0;
  bool ok =
      ::WriteFile(file, bytes.data(), static_cast<::DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  ok = FlushFileBuffers(file) && ok;
  ok = CloseHandle(file) && ok;
  ok = ok && MoveFileExW(win32::Wide(temp).c_str(), win32::Wide(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(win32::Wide(temp).c_str());
  return ok;
}

Text CurrentFolder() {
  wchar_t buffer[MAX_PATH * 4];
  const ::DWORD length = GetCurrentDirectoryW(MAX_PATH * 4, buffer);
  return length > 0 ? win32::FromWide(std::wstring_view(buffer, length)) : Text();
}

bool SetCurrentFolder(const Text& path) {
  return SetCurrentDirectoryW(win32::Wide(path).c_str()) != 0;
}

}  // namespace tz::platform
