/*
 * Forwards each free shell call to the current backend's Shell object through Dispatch, handing
 * over the result to give when the backend has no shell area. No state is kept here.
 */
#include "platform/shell.h"

#include "platform/backend.h"

namespace tz::platform {

// A backend without a shell area answers as a system without shell32: no special folders and
// no shell link class.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* pidl) {
  return Dispatch(Backend().shell, "shell", E_NOTIMPL, [&](Shell& shell) {
    return shell.SHGetSpecialFolderLocation(owner, csidl, pidl);
  });
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path) {
  return Dispatch(Backend().shell, "shell", BOOL{0},
                  [&](Shell& shell) { return shell.SHGetPathFromIDListA(pidl, path); });
}

void CoTaskMemFree(void* memory) {
  // The 0 only gives Dispatch a value to return; it is discarded.
  Dispatch(Backend().shell, "shell", 0, [&](Shell& shell) {
    shell.CoTaskMemFree(memory);
    return 0;
  });
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** object) {
  // Cleared before dispatching, so the caller's pointer is null even when no shell is there to set
  // it.
  if (object != nullptr) *object = nullptr;
  return Dispatch(Backend().shell, "shell", REGDB_E_CLASSNOTREG, [&](Shell& shell) {
    return shell.CoCreateInstance(clsid, outer, context, iid, object);
  });
}

ShortcutNameFault CheckShortcutName(const Text& folder, const Text& name) {
  // Without a shell the name passes, matching the default in Shell::CheckShortcutName.
  return Dispatch(Backend().shell, "shell", ShortcutNameFault::kNone,
                  [&](Shell& shell) { return shell.CheckShortcutName(folder, name); });
}

}  // namespace tz::platform
