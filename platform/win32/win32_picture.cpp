// The shared decoders' headers come before the system's, whose macros take some of their names.
#include "platform/files.h"
#include "platform/metafile/check.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/library_decoders.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"
#include "platform/runtime.h"

#include "platform/win32/win32_picture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace tz::win32 {

namespace {

// A HIMETRIC unit is a hundredth of a millimetre, so 2540 of them make the inch that holds 1440
// twips; a width of 2540 comes out as 1440.
constexpr double kTwipsPerHimetric = 1440.0 / 2540.0;

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The files that the shared decoders take as bitmaps on this build, by their first bytes: BMP,
// JPEG where the build has libjpeg, and the formats that the system's imaging component decodes
// for them (PNG, GIF, TIFF, WebP, HEIC, AVIF).
constexpr std::size_t kHeadBytes = 12;
bool SharedDecoderTakes(std::string_view head) {
  return StartsWith(head, "BM") ||
         (StartsWith(head, "\xFF\xD8\xFF") && tz::pictures::JpegDecoding()) ||
         tz::pictures::IsLibraryFormat(head);
}

// A metafile by its first bytes: the placeable header's key, or a metafile header (memory or
// disk type, nine words long).
bool LooksLikeMetafile(std::string_view bytes) {
  return StartsWith(bytes, "\xD7\xCD\xC6\x9A") ||
         StartsWith(bytes, std::string_view("\x01\x00\x09\x00", 4)) ||
         StartsWith(bytes, std::string_view("\x02\x00\x09\x00", 4));
}

// The system's player cannot be bounded while it plays, so a metafile is first counted by the
// shared player's accountant, at the size the frame will show it: one that would take more than
// the work bound or the memory budget never reaches the system.
bool MetafileWithinBounds(const tz::pictures::Metafile& metafile, int fit_width, int fit_height) {
  const tz::platform::ScreenInfo& screen = tz::platform::Screen();
  const auto natural_width =
      static_cast<int>(std::lround(metafile.width_twips / screen.TwipsPerPixelX()));
  const auto natural_height =
      static_cast<int>(std::lround(metafile.height_twips / screen.TwipsPerPixelY()));
  const tz::pictures::Size shown =
      tz::pictures::FittedSize(natural_width, natural_height, fit_width, fit_height);
  return tz::metafile::CheckMetafile(metafile, shown.width, shown.height);
}

// The system's loader takes a metafile only with its placeable header. One without it is given
// the header that declares what the shared parser read from its records, the first window at 96
// dots per inch, so that it shows at the same size as on every build.
std::string WithPlaceableHeader(std::string_view bytes, const tz::pictures::Metafile& metafile) {
  std::string header;
  std::uint16_t checksum = 0;
  auto word = [&](int value) {
    const auto w = static_cast<std::uint16_t>(value);
    checksum ^= w;
    header += static_cast<char>(w & 0xFF);
    header += static_cast<char>(w >> 8);
  };
  // The key, no handle, the bounding box, the units per inch, nothing reserved; the checksum.
  for (int value : {0xCDD7, 0x9AC6, 0, metafile.left, metafile.top, metafile.right, metafile.bottom,
                    96, 0, 0}) {
    word(value);
  }
  word(checksum);
  return header.append(bytes);
}

tz::platform::PictureRef LoadOlePicture(std::string_view bytes) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return nullptr;
  std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
  ::GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    ::GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT result = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE,
                                        IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(result) || picture == nullptr) return nullptr;
  return std::make_shared<OlePicture>(picture);
}

tz::platform::PictureRef LoadSystemPicture(std::string_view bytes, int fit_width, int fit_height) {
  if (!LooksLikeMetafile(bytes)) return LoadOlePicture(bytes);
  const std::optional<tz::pictures::Metafile> metafile = tz::pictures::ParseMetafile(bytes);
  if (!metafile || !MetafileWithinBounds(*metafile, fit_width, fit_height)) return nullptr;
  return metafile->placeable ? LoadOlePicture(bytes)
                             : LoadOlePicture(WithPlaceableHeader(bytes, *metafile));
}

}  // namespace

OlePicture::OlePicture(IPicture* picture) : picture_(picture) {
  picture_->get_Width(&width_);
  picture_->get_Height(&height_);
}

OlePicture::~OlePicture() {
  picture_->Release();
}

tz::forms::Twips OlePicture::Width() const {
  return static_cast<tz::forms::Twips>(width_ * kTwipsPerHimetric);
}

tz::forms::Twips OlePicture::Height() const {
  return static_cast<tz::forms::Twips>(height_ * kTwipsPerHimetric);
}

void OlePicture::Draw(HDC dc, const RECT& target) const {
  // HALFTONE averages source pixels when shrinking, and the system asks for the brush origin to be
  // set again after choosing it.
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  // The picture's own coordinates run upwards: start at its bottom and go up its height.
  picture_->Render(dc, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, 0, height_, width_, -height_, nullptr);
}

HICON OlePicture::Icon() const {
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (FAILED(picture_->get_Type(&type)) || type != PICTYPE_ICON) return nullptr;
  if (FAILED(picture_->get_Handle(&handle))) return nullptr;
  // The handle stays the picture's property: use it only while the picture lives, and don't
  // destroy it. OLE_HANDLE is 32 bits wide, hence the widening before the cast to a pointer type.
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(handle));
}

DecodedBitmap::DecodedBitmap(tz::pictures::Raster raster, int natural_width, int natural_height,
                             bool transparent)
    : raster_(std::move(raster)),
      natural_width_(natural_width),
      natural_height_(natural_height),
      transparent_(transparent) {}

tz::forms::Twips DecodedBitmap::Width() const {
  // Measures the natural size, not the raster's, so fitting doesn't change the layout: a picture
  // 4000 pixels wide held at 1920 still reports 60000 twips at 15 twips per pixel.
  return static_cast<tz::forms::Twips>(natural_width_) * tz::platform::Screen().TwipsPerPixelX();
}

tz::forms::Twips DecodedBitmap::Height() const {
  return static_cast<tz::forms::Twips>(natural_height_) * tz::platform::Screen().TwipsPerPixelY();
}

// A picture with transparent pixels (premultiplied, as the shared decoders give them) over what
// the target already holds: the frame colour, painted first.
void DecodedBitmap::DrawBlended(HDC dc, const BITMAPINFO& info, const RECT& target) const {
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;
  std::memcpy(bits, raster_.pixels.data(), raster_.pixels.size() * sizeof raster_.pixels[0]);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
             source, 0, 0, raster_.width, raster_.height, blend);
  SelectObject(source, previous);
  DeleteDC(source);
  DeleteObject(bitmap);
}

void DecodedBitmap::Draw(HDC dc, const RECT& target) const {
  // The raster's 0xAARRGGBB values are the bytes of a 32-bit top-down DIB.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = raster_.width;
  info.bmiHeader.biHeight = -raster_.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int width = target.right - target.left, height = target.bottom - target.top;
  if (transparent_) {
    DrawBlended(dc, info, target);
    return;
  }
  SetStretchBltMode(dc,
                    width == raster_.width && height == raster_.height ? COLORONCOLOR : HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, target.left, target.top, width, height, 0, 0, raster_.width, raster_.height,
                raster_.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

namespace {

tz::platform::PictureRef FromDecoded(std::optional<tz::pictures::DecodedPicture> decoded) {
  if (!decoded || decoded->raster.pixels.empty()) return nullptr;
  return std::make_shared<DecodedBitmap>(std::move(decoded->raster), decoded->natural_width,
                                         decoded->natural_height, decoded->has_alpha);
}

}  // namespace

tz::platform::PictureRef LoadPictureBytes(std::string_view bytes, int fit_width, int fit_height) {
  if (bytes.empty()) return nullptr;
  if (!SharedDecoderTakes(bytes.substr(0, kHeadBytes)))
    return LoadSystemPicture(bytes, fit_width, fit_height);
  return FromDecoded(tz::pictures::DecodePicture(bytes, fit_width, fit_height));
}

// The shared decoders read a file in pieces, fitting it as they go; the system's loader takes
// the whole file.
tz::platform::PictureRef LoadPictureFile(const tz::Text& path, int fit_width, int fit_height) {
  const auto head = tz::platform::ReadFileHead(path, kHeadBytes);
  if (!head || head->empty()) return nullptr;
  if (SharedDecoderTakes(*head)) {
    return FromDecoded(tz::pictures::DecodePictureFile(path, fit_width, fit_height));
  }
  const auto bytes = tz::platform::ReadFile(path, tz::pictures::kMaxPictureFileBytes);
  return bytes ? LoadSystemPicture(*bytes, fit_width, fit_height) : nullptr;
}

}  // namespace tz::win32
