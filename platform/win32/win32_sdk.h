// The Windows headers, included after the platform boundary's own: the boundary names its
// records and constants as the system does, so the system's macros of the same names must not
// rewrite them. Backend files include this header last and use the system's names unqualified.
#pragma once

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "platform/window_system.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <olectl.h>
#include <shlobj.h>
// clang-format on

#undef OPENFILENAME
#undef CHOOSECOLOR
#undef CHOOSEFONT
#undef LOGFONT
#undef BROWSEINFO
#undef SHBrowseForFolder
#undef SHGetPathFromIDList

namespace tz::win32 {

// Inside the backend, a type the boundary and the system both name is the system's.
using ::BOOL;
using ::COLORREF;
using ::DWORD;
using ::HDC;
using ::HGLOBAL;
using ::HINSTANCE;
using ::HMENU;
using ::HRESULT;
using ::HWND;
using ::LONG;
using ::LPARAM;
using ::LRESULT;
using ::UINT;
using ::WPARAM;

// The boundary's 32-bit window handles and the system's.
inline HWND Native(tz::HWND hwnd) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(hwnd));
}
inline tz::HWND Handle(HWND hwnd) {
  return static_cast<tz::HWND>(reinterpret_cast<std::intptr_t>(hwnd));
}

}  // namespace tz::win32
