#include "platform/shell.h"

#include "platform/backend.h"

namespace tz::platform {

// A backend without a shell area answers as a system without shell32: no special folders and
// no shell link class.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* pidl) {
  Shell* shell = Backend().shell;
  if (shell == nullptr) return E_NOTIMPL;
  return shell->SHGetSpecialFolderLocation(owner, csidl, pidl);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path) {
  Shell* shell = Backend().shell;
  return shell == nullptr ? FALSE : shell->SHGetPathFromIDListA(pidl, path);
}

void CoTaskMemFree(void* memory) {
  if (Shell* shell = Backend().shell) shell->CoTaskMemFree(memory);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** object) {
  if (object != nullptr) *object = nullptr;
  Shell* shell = Backend().shell;
  if (shell == nullptr) return REGDB_E_CLASSNOTREG;
  return shell->CoCreateInstance(clsid, outer, context, iid, object);
}

}  // namespace tz::platform
