#include "platform/win32/win32_own_border.h"

#include <cmath>

#include "platform/runtime.h"

namespace tz::win32 {

namespace {

constexpr int kBorderAt96Dpi = 4;
// How far along an edge from a corner a press resizes both ways.
constexpr int kCornerGrip = 12;
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDarkShadow = RGB(64, 64, 64);

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// One ring of a raised edge: `light` on the top and left, `dark` on the bottom and right.
void DrawRing(HDC dc, const RECT& r, COLORREF light, COLORREF dark) {
  Fill(dc, {r.left, r.top, r.right, r.top + 1}, light);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, light);
  Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, dark);
}

void PaintBorder(HWND hwnd) {
  RECT window;
  GetWindowRect(hwnd, &window);
  const RECT outer{0, 0, window.right - window.left, window.bottom - window.top};
  const int border = OwnBorderPixels();
  HDC dc = GetWindowDC(hwnd);
  // The border only: the client area is left to the form's own painting.
  ExcludeClipRect(dc, border, border, outer.right - border, outer.bottom - border);
  Fill(dc, outer, kFace);
  DrawRing(dc, outer, kFace, kDarkShadow);
  DrawRing(dc, {1, 1, outer.right - 1, outer.bottom - 1}, kHighlight, kShadow);
  ReleaseDC(hwnd, dc);
}

LRESULT HitTest(HWND hwnd, LPARAM lparam) {
  RECT window;
  GetWindowRect(hwnd, &window);
  const POINT p{static_cast<short>(LOWORD(lparam)) - window.left,
                static_cast<short>(HIWORD(lparam)) - window.top};
  const LONG width = window.right - window.left, height = window.bottom - window.top;
  const int border = OwnBorderPixels();
  const bool left = p.x < border, right = p.x >= width - border;
  const bool top = p.y < border, bottom = p.y >= height - border;
  if (!(left || right || top || bottom)) return HTCLIENT;
  const bool near_left = left || ((top || bottom) && p.x < kCornerGrip);
  const bool near_right = right || ((top || bottom) && p.x >= width - kCornerGrip);
  const bool near_top = top || ((left || right) && p.y < kCornerGrip);
  const bool near_bottom = bottom || ((left || right) && p.y >= height - kCornerGrip);
  if (near_top) return near_left ? HTTOPLEFT : near_right ? HTTOPRIGHT : HTTOP;
  if (near_bottom) return near_left ? HTBOTTOMLEFT : near_right ? HTBOTTOMRIGHT : HTBOTTOM;
  return near_left ? HTLEFT : HTRIGHT;
}

}  // namespace

bool HasOwnBorder(HWND hwnd) {
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  return (style & WS_THICKFRAME) != 0 && (style & WS_CAPTION) != WS_CAPTION;
}

int OwnBorderPixels() {
  const float twips_per_pixel = tz::platform::Screen().TwipsPerPixelX();
  if (twips_per_pixel <= 0) return kBorderAt96Dpi;
  return static_cast<int>(std::lround(kBorderAt96Dpi * 15.0 / twips_per_pixel));
}

bool OwnBorderMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_NCCALCSIZE: {
      // The client area, whether or not the system asks for the valid areas too.
      RECT& proposed = *reinterpret_cast<RECT*>(lparam);
      const int border = OwnBorderPixels();
      InflateRect(&proposed, -border, -border);
      result = 0;
      return true;
    }
    case WM_NCPAINT:
      PaintBorder(hwnd);
      result = 0;
      return true;
    case WM_NCACTIVATE:
      // The system keeps its account of the activation, and paints its own frame for it: the
      // border, the same whether the window is active or not, is painted over that again.
      result = DefWindowProcW(hwnd, message, wparam, lparam);
      PaintBorder(hwnd);
      return true;
    case WM_NCHITTEST:
      result = HitTest(hwnd, lparam);
      return true;
    default:
      return false;
  }
}

}  // namespace tz::win32
