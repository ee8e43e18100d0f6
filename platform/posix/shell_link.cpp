#include "platform/posix/shell_link.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/posix/desktop_entry.h"
#include "platform/posix/file_pair.h"

namespace tz::platform {

namespace {

constexpr IID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr std::size_t kMaxLinkFileBytes = 1 << 20;

// The link's file names (target, working folder, arguments, icon) cross as the file system holds
// them; its description in the code page.
using Decode = Text (*)(std::string_view);
using Encode = std::string (*)(std::u16string_view);

HRESULT SetText(Text& field, const char* value, Decode decode = text::FromFileName) {
  if (value == nullptr) return E_POINTER;
  Text text = decode(value);
  if (text.size() > lnk::kMaxStringUnits) return E_INVALIDARG;
  field = std::move(text);
  return S_OK;
}

// `value` as `encode` writes it, cut to the whole characters that fit `cch - 1` bytes, and a NUL.
HRESULT CopyOut(const Text& value, char* buffer, int cch, Encode encode = text::ToFileName) {
  if (buffer == nullptr || cch <= 0) return E_INVALIDARG;
  const std::size_t room = static_cast<std::size_t>(cch) - 1;
  std::string out = encode(value);
  if (out.size() > room) {
    out.clear();
    for (std::size_t i = 0; i < value.size();) {
      // A pair is a high surrogate followed by a low one; any other surrogate is a character
      // of its own, as the conversion of the whole text takes it.
      const bool pair = i + 1 < value.size() && value[i] >= 0xD800 && value[i] < 0xDC00 &&
                        value[i + 1] >= 0xDC00 && value[i + 1] < 0xE000;
      const std::size_t units = pair ? 2 : 1;
      const std::string character = encode(std::u16string_view(value).substr(i, units));
      if (out.size() + character.size() > room) break;
      out += character;
      i += units;
    }
  }
  std::memcpy(buffer, out.data(), out.size());
  buffer[out.size()] = '\0';
  return S_OK;
}

std::uint64_t FileTime(const timespec& time) {
  constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ULL;
  const auto seconds = static_cast<std::uint64_t>(time.tv_sec) + kSecondsFrom1601To1970;
  return seconds * 10000000ULL + static_cast<std::uint64_t>(time.tv_nsec) / 100;
}

bool EndsWithLnk(const Text& path) {
  if (path.size() < 4) return false;
  Text ending = path.substr(path.size() - 4);
  for (char16_t& c : ending) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ending == u".lnk";
}

// A launcher is UTF-8 text: a file name that is not UTF-8 on disk cannot stand in it.
bool IsUtf8Name(const Text& name) {
  return text::FromUtf8(text::ToUtf8Name(name)) == name;
}

// A launcher that may be replaced: none at `desktop_path`, or one the program wrote, marked so
// or, from before the mark, starting the same command as `entry` (this program with the same
// data file). Anything else is another program's or the user's own, and is never written over,
// whatever stands beside it.
bool MayReplaceLauncher(const Text& desktop_path, const std::string& entry) {
  struct stat info {};
  if (lstat(text::ToFileName(desktop_path).c_str(), &info) != 0) return errno == ENOENT;
  const std::optional<std::string> bytes = ReadFile(desktop_path, kMaxLinkFileBytes);
  if (!bytes) return false;
  const std::string marker = "\n" + std::string(desktop::kWrittenByTazel) + "\n";
  if (("\n" + *bytes).find(marker) != std::string::npos) return true;
  const auto command = desktop::ExecArguments(*bytes);
  return command && command == desktop::ExecArguments(entry);
}

Text BaseName(const Text& path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == Text::npos ? path : path.substr(slash + 1);
}

// The launcher's icon: the link's icon file, else a PNG named after the target beside it, else
// the theme's icon of the program.
std::string LauncherIcon(const lnk::LinkFields& fields) {
  if (!fields.icon_location.empty()) return text::ToUtf8(fields.icon_location);
  const Text png = fields.target + u".png";
  if (FileExists(png)) return text::ToUtf8(png);
  return "tazel";
}

}  // namespace

HRESULT PosixShellLink::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IShellLinkA || iid == IID_IUnknown) {
    *object = static_cast<IShellLinkA*>(this);
  } else if (iid == IID_IPersistFile) {
    *object = static_cast<IPersistFile*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

UINT PosixShellLink::Release() {
  const UINT left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT PosixShellLink::SetPath(const char* file) {
  return SetText(fields_.target, file);
}
HRESULT PosixShellLink::SetWorkingDirectory(const char* dir) {
  return SetText(fields_.working_dir, dir);
}
HRESULT PosixShellLink::SetArguments(const char* args) {
  return SetText(fields_.arguments, args);
}
HRESULT PosixShellLink::SetIconLocation(const char* icon_path, int icon) {
  const HRESULT result = SetText(fields_.icon_location, icon_path);
  if (!FAILED(result)) fields_.icon_index = icon;
  return result;
}
HRESULT PosixShellLink::SetDescription(const char* name) {
  return SetText(fields_.description, name, text::FromAnsi);
}
HRESULT PosixShellLink::SetShowCmd(int show_cmd) {
  fields_.show_command = static_cast<std::uint32_t>(show_cmd);
  return S_OK;
}

HRESULT PosixShellLink::Resolve(HWND, DWORD flags) {
  if (fields_.target.empty()) return E_FAIL;
  struct stat info {};
  if (stat(text::ToFileName(fields_.target).c_str(), &info) != 0) return S_FALSE;
  if (flags & SLR_UPDATE) {
    fields_.file_attributes =
        S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      fields_.file_attributes |= FILE_ATTRIBUTE_READONLY;
    fields_.file_size = static_cast<std::uint32_t>(info.st_size);
    fields_.creation_time = FileTime(info.st_ctim);
    fields_.access_time = FileTime(info.st_atim);
    fields_.write_time = FileTime(info.st_mtim);
  }
  return S_OK;
}

HRESULT PosixShellLink::GetPath(char* file, int cch, WIN32_FIND_DATAA* find_data, DWORD) {
  const HRESULT result = CopyOut(fields_.target, file, cch);
  if (FAILED(result)) return result;
  if (find_data != nullptr) {
    *find_data = {};
    find_data->dwFileAttributes = fields_.file_attributes;
    find_data->nFileSizeLow = fields_.file_size;
    CopyOut(BaseName(fields_.target), find_data->cFileName, MAX_PATH);
  }
  return fields_.target.empty() ? S_FALSE : S_OK;
}
HRESULT PosixShellLink::GetWorkingDirectory(char* dir, int cch) {
  return CopyOut(fields_.working_dir, dir, cch);
}
HRESULT PosixShellLink::GetArguments(char* args, int cch) {
  return CopyOut(fields_.arguments, args, cch);
}
HRESULT PosixShellLink::GetIconLocation(char* icon_path, int cch, int* icon) {
  if (icon == nullptr) return E_POINTER;
  *icon = fields_.icon_index;
  return CopyOut(fields_.icon_location, icon_path, cch);
}
HRESULT PosixShellLink::GetShowCmd(int* show_cmd) {
  if (show_cmd == nullptr) return E_POINTER;
  *show_cmd = static_cast<int>(fields_.show_command);
  return S_OK;
}

// The link and its launcher NAME.desktop (NAME being the link's name less ".lnk") are written
// together: when the launcher cannot be written, the link is not written either, since on this
// system the link alone starts nothing.
HRESULT PosixShellLink::Save(const char16_t* file_name, BOOL) {
  if (file_name == nullptr) return E_POINTER;
  const Text path = file_name;
  if (path.empty() || fields_.target.empty()) return E_INVALIDARG;
  if (!IsUtf8Name(fields_.target) || !IsUtf8Name(fields_.working_dir) ||
      !IsUtf8Name(fields_.arguments))
    return E_INVALIDARG;
  const Text stem = EndsWithLnk(path) ? path.substr(0, path.size() - 4) : path;
  const Text name = BaseName(stem);
  desktop::Launcher launcher;
  launcher.name = text::ToUtf8(name.empty() ? BaseName(fields_.target) : name);
  launcher.comment = text::ToUtf8(fields_.description);
  launcher.program = text::ToUtf8(fields_.target);
  if (!fields_.arguments.empty()) launcher.argument = text::ToUtf8(fields_.arguments);
  launcher.path = text::ToUtf8(fields_.working_dir);
  launcher.icon = LauncherIcon(fields_);
  const std::optional<std::string> entry = desktop::Write(launcher);
  if (!entry) return E_INVALIDARG;
  if (!MayReplaceLauncher(stem + u".desktop", *entry)) return E_ACCESSDENIED;
  return posix::WriteFilePair({text::ToFileName(path), lnk::Write(fields_), 0666},
                              {text::ToFileName(stem + u".desktop"), *entry, 0777});
}

HRESULT PosixShellLink::Load(const char16_t* file_name, DWORD) {
  if (file_name == nullptr) return E_POINTER;
  const std::optional<std::string> bytes = ReadFile(file_name, kMaxLinkFileBytes);
  if (!bytes) return HRESULT_FILE_NOT_FOUND;
  std::optional<lnk::LinkFields> fields = lnk::Read(*bytes);
  if (!fields) return E_FAIL;
  fields_ = std::move(*fields);
  return S_OK;
}

}  // namespace tz::platform
