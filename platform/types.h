// Scalar types and handles that cross the platform boundary, named as the window-system calls
// name them. Records are plain structs with the named fields, not byte layouts.
#pragma once

#include <cstdint>

namespace tz {

using BOOL = std::int32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;

// A window handle: 32 bits wide, 0 for none. Each backend decides what stands behind it
// (an X window id, a Win32 HWND, a counter in the fake backend).
using HWND = std::int32_t;
using HMENU = std::intptr_t;
using HINSTANCE = std::intptr_t;
using HDC = std::intptr_t;
using HGLOBAL = std::intptr_t;

// The Windows headers define these as macros of the same values.
#ifndef TRUE
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
#endif

}  // namespace tz
