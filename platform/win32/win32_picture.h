// Pictures on Windows: the system's own picture loader reads BMP, JPEG, WMF and icons and
// reports their natural size.
#pragma once

#include <string_view>

#include "platform/runtime.h"
#include "platform/win32/win32_sdk.h"

namespace win32 {

class Win32Picture : public tz::forms::Picture {
 public:
  explicit Win32Picture(IPicture* picture);
  ~Win32Picture() override;
  Win32Picture(const Win32Picture&) = delete;
  Win32Picture& operator=(const Win32Picture&) = delete;

  tz::forms::Twips Width() const override;
  tz::forms::Twips Height() const override;
  // Draws the picture stretched over `target`.
  void Draw(HDC dc, const RECT& target) const;
  // The icon's handle when the picture is an icon, else null.
  HICON Icon() const;

 private:
  IPicture* picture_;
  OLE_XSIZE_HIMETRIC width_ = 0;
  OLE_YSIZE_HIMETRIC height_ = 0;
};

tz::platform::PictureRef LoadPictureBytes(std::string_view bytes);

}  // namespace win32
