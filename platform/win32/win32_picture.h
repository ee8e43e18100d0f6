// Pictures on Windows. Bitmaps (BMP, JPEG where the build has libjpeg, and PNG, GIF, TIFF,
// WebP, HEIC and AVIF through the system's imaging component) go through the decoders shared
// with the Linux build, which hold a picture larger than the screen only at the size it is
// fitted to; metafiles, icons and the JPEGs of a build without libjpeg go through
// the system's own picture loader, which reports their natural size.
#pragma once

#include <string_view>

#include "platform/pictures/raster.h"
#include "platform/runtime.h"
#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

class Win32Picture : public tz::forms::Picture {
 public:
  // Draws the picture stretched over `target`.
  virtual void Draw(HDC dc, const RECT& target) const = 0;
  // The icon's handle when the picture is an icon, else null.
  virtual HICON Icon() const { return nullptr; }
};

// A picture of the system's loader.
class OlePicture : public Win32Picture {
 public:
  explicit OlePicture(IPicture* picture);
  ~OlePicture() override;
  OlePicture(const OlePicture&) = delete;
  OlePicture& operator=(const OlePicture&) = delete;

  tz::forms::Twips Width() const override;
  tz::forms::Twips Height() const override;
  void Draw(HDC dc, const RECT& target) const override;
  HICON Icon() const override;

 private:
  IPicture* picture_;
  OLE_XSIZE_HIMETRIC width_ = 0;
  OLE_YSIZE_HIMETRIC height_ = 0;
};

// A decoded bitmap: its natural size, and its pixels at that size or at its fitted size;
// `transparent` when some are (premultiplied), drawn over what the target holds.
class DecodedBitmap : public Win32Picture {
 public:
  DecodedBitmap(tz::pictures::Raster raster, int natural_width, int natural_height,
                bool transparent);

  tz::forms::Twips Width() const override;
  tz::forms::Twips Height() const override;
  void Draw(HDC dc, const RECT& target) const override;

 private:
  void DrawBlended(HDC dc, const BITMAPINFO& info, const RECT& target) const;

  tz::pictures::Raster raster_;
  int natural_width_, natural_height_;
  bool transparent_;
};

// A picture from a file's bytes, or from the file; a bitmap larger than `fit_width` ×
// `fit_height` pixels is decoded at its fitted size. Null when it is no picture.
tz::platform::PictureRef LoadPictureBytes(std::string_view bytes, int fit_width, int fit_height);
tz::platform::PictureRef LoadPictureFile(const tz::Text& path, int fit_width, int fit_height);

}  // namespace tz::win32
