#include "platform/win32/win32_picture.h"

#include <cstring>

namespace win32 {

namespace {

constexpr double kTwipsPerHimetric = 1440.0 / 2540.0;

}  // namespace

Win32Picture::Win32Picture(IPicture* picture) : picture_(picture) {
  picture_->get_Width(&width_);
  picture_->get_Height(&height_);
}

Win32Picture::~Win32Picture() {
  picture_->Release();
}

tz::forms::Twips Win32Picture::Width() const {
  return static_cast<tz::forms::Twips>(width_ * kTwipsPerHimetric);
}

tz::forms::Twips Win32Picture::Height() const {
  return static_cast<tz::forms::Twips>(height_ * kTwipsPerHimetric);
}

void Win32Picture::Draw(HDC dc, const RECT& target) const {
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  // The picture's own coordinates run upwards: start at its bottom and go up its height.
  picture_->Render(dc, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, 0, height_, width_, -height_, nullptr);
}

HICON Win32Picture::Icon() const {
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (FAILED(picture_->get_Type(&type)) || type != PICTYPE_ICON) return nullptr;
  if (FAILED(picture_->get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(handle));
}

tz::platform::PictureRef LoadPictureBytes(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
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
  return std::make_shared<Win32Picture>(picture);
}

}  // namespace win32
