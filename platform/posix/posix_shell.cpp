#include "platform/posix/posix_shell.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "platform/posix/shell_link.h"
#include "platform/posix/user_folders.h"
#include "platform/system_shell.h"

namespace tz::platform {

namespace {

// Creates `path` and the folders above it that are missing, for the current user alone.
void CreateFolders(const std::string& path) {
  // The search starts at 1 to pass over the root slash: /home/u/.config makes /home, then /home/u,
  // then the whole path after the loop. mkdir fails on a folder that exists and leaves it
  // unchanged, so the walk goes on.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
  mkdir(path.c_str(), 0700);
}

}  // namespace

std::unique_ptr<Shell> NewSystemShell() {
  return std::make_unique<PosixShell>();
}

LPITEMIDLIST NewItemIdList(std::string native_path) {
  return new ITEMIDLIST{std::move(native_path)};
}

HRESULT PosixShell::SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* pidl) {
  if (pidl == nullptr) return E_POINTER;
  *pidl = nullptr;
  switch (csidl) {
    case CSIDL_DESKTOP:
      *pidl = NewItemIdList(posix::DesktopFolder());
      return S_OK;
    case CSIDL_STARTUP: {
      // Windows always has a Startup folder; here it may not exist yet.
      std::string autostart = posix::AutostartFolder();
      CreateFolders(autostart);
      *pidl = NewItemIdList(std::move(autostart));
      return S_OK;
    }
    default:
      return E_INVALIDARG;
  }
}

BOOL PosixShell::SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path) {
  if (pidl == nullptr || path == nullptr) return FALSE;
  path[0] = '\0';
  // The size stays below MAX_PATH because the copy takes the NUL along.
  if (pidl->path.empty() || pidl->path.size() >= static_cast<std::size_t>(MAX_PATH)) return FALSE;
  std::memcpy(path, pidl->path.c_str(), pidl->path.size() + 1);
  return TRUE;
}

void PosixShell::CoTaskMemFree(void* memory) {
  delete static_cast<ITEMIDLIST*>(memory);
}

HRESULT PosixShell::CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD, const IID& iid,
                                     void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_ShellLink) return REGDB_E_CLASSNOTREG;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  auto* link = new PosixShellLink;
  const HRESULT result = link->QueryInterface(iid, object);
  // The link starts with one reference and a successful QueryInterface adds the caller's. Dropping
  // the first leaves the caller as owner, or deletes the link when the interface was refused.
  link->Release();
  return result;
}

ShortcutNameFault PosixShell::CheckShortcutName(const Text& folder, const Text& name) {
  // The link's own folder and file name: a name with a separator puts it into a subfolder.
  const std::string path = text::ToFileName(folder) + "/" + text::ToFileName(name);
  const std::size_t slash = path.rfind('/');
  const std::string link_folder = path.substr(0, slash);
  const std::string file = path.substr(slash + 1);
  // The launcher beside the link has the longer name.
  if (file.size() + std::string_view(".desktop").size() > NAME_MAX)
    return ShortcutNameFault::kTooLong;
  if (file.empty() || !posix::IsAutostartFolder(link_folder)) return ShortcutNameFault::kNone;
  for (const std::string& system : posix::SystemAutostartFolders()) {
    struct stat info {};
    if (lstat((system + "/" + file + ".desktop").c_str(), &info) == 0)
      return ShortcutNameFault::kSystemStartup;
  }
  return ShortcutNameFault::kNone;
}

}  // namespace tz::platform
