// PNG, GIF, TIFF, WebP, HEIC and AVIF on Windows, through the system's imaging component: the
// formats that Debian's libraries decode on Linux (library_decoders.h), with the same contract.
// The file's content names its format, and the system's decoder of that format alone gets it,
// so that no other codec of the system is handed a file it was not meant for. Each decode is
// charged to its budget before a pixel is decoded: from the size the file's header declares,
// since a codec may decode the whole picture as it opens the file, and from the first frame's
// size; its pixels are copied out in strips, so that a cancelled load ends at the next strip. PNG,
// GIF and TIFF decoders come with every Windows; WebP, HEIC and AVIF need codecs that the system
// may lack, and a file of theirs is refused there.
#include "platform/pictures/declared_size.h"
#include "platform/pictures/fitted_bitmap.h"
#include "platform/pictures/library_decoders.h"
#include "platform/pictures/orientation.h"

// clang-format off
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/pictures/bytes.h"

namespace tz::pictures {

namespace {

using Microsoft::WRL::ComPtr;

// COM on the decoding thread while a decode runs: the thread's own apartment when it has one.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

ComPtr<IWICImagingFactory> Factory() {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory)))) {
    return nullptr;
  }
  return factory;
}

// The system's decoder of `container`, or, without one, whichever of its decoders knows the
// stream's content (the ISO media formats, whose codecs name their containers differently).
ComPtr<IWICBitmapDecoder> OpenDecoder(IWICImagingFactory& factory, IWICStream& stream,
                                      const GUID* container) {
  ComPtr<IWICBitmapDecoder> decoder;
  if (container == nullptr) {
    if (FAILED(factory.CreateDecoderFromStream(&stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                               &decoder))) {
      return nullptr;
    }
    return decoder;
  }
  if (FAILED(factory.CreateDecoder(*container, nullptr, &decoder)) ||
      FAILED(decoder->Initialize(&stream, WICDecodeMetadataCacheOnDemand))) {
    return nullptr;
  }
  return decoder;
}

// The rows of `source` into `raster` (of its size), some at a time.
bool CopyRows(IWICBitmapSource& source, Raster& raster, const LoadBudget& budget) {
  constexpr int kStripRows = 64;
  const auto stride = static_cast<UINT>(raster.width) * 4;
  for (int top = 0; top < raster.height; top += kStripRows) {
    if (budget.Cancelled()) return false;
    const int rows = std::min(kStripRows, raster.height - top);
    const WICRect strip{0, top, raster.width, rows};
    auto* first =
        reinterpret_cast<BYTE*>(raster.pixels.data() + static_cast<std::size_t>(top) *
                                                           static_cast<std::size_t>(raster.width));
    if (FAILED(source.CopyPixels(&strip, stride, stride * static_cast<UINT>(rows), first))) {
      return false;
    }
  }
  return true;
}

// How the system's decoder of a format is given a file.
struct SystemFormat {
  // The container whose decoder takes it; null for whichever decoder knows its content.
  const GUID* container = nullptr;
  int orientation = 1;
  std::uint64_t work_per_pixel = kSimpleWorkPerPixel;
  // The bytes a pixel of the decoder's own copy of the picture takes, where it decodes the whole
  // picture as it opens the file (as Wine's PNG and GIF decoders do).
  std::uint64_t codec_bytes_per_pixel = 0;
};

bool Charge(Reservation& memory, LoadBudget& budget, Size size, const SystemFormat& format,
            int fit_width, int fit_height) {
  const std::uint64_t codec_bytes = format.codec_bytes_per_pixel *
                                    static_cast<std::uint64_t>(std::max(size.width, 0)) *
                                    static_cast<std::uint64_t>(std::max(size.height, 0));
  return ChargeWholeDecode(memory, budget, size, format.orientation, fit_width, fit_height,
                           format.work_per_pixel, codec_bytes);
}

// The first frame of `file`, by the system's decoder of its format, turned and fitted; empty
// when the system cannot decode it or the budget refuses it.
std::optional<DecodedPicture> DecodeFirstFrame(std::string_view file, const SystemFormat& format,
                                               int fit_width, int fit_height, LoadBudget& budget) {
  if (file.empty() || file.size() > MAXDWORD) return std::nullopt;
  // Charged first from the size the file's header declares, where it declares one, since the
  // decoder may decode the picture as it opens the file; again once the frame's size is known.
  Reservation memory(budget);
  const std::optional<Size> declared = DeclaredSize(file.substr(0, kDeclaredSizeBytes));
  if (declared && !Charge(memory, budget, *declared, format, fit_width, fit_height)) {
    return std::nullopt;
  }
  const ComScope com;
  const ComPtr<IWICImagingFactory> factory = Factory();
  ComPtr<IWICStream> stream;
  // The stream reads the caller's bytes in place; it never writes them.
  if (!factory || FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(file.data())),
                                          static_cast<DWORD>(file.size())))) {
    return std::nullopt;
  }
  const ComPtr<IWICBitmapDecoder> decoder =
      OpenDecoder(*factory.Get(), *stream.Get(), format.container);
  ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0, height = 0;
  if (!decoder || FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
      width > INT_MAX || height > INT_MAX) {
    return std::nullopt;
  }
  const Size stored{static_cast<int>(width), static_cast<int>(height)};
  if (stored != declared) {
    memory.Clear();
    if (!Charge(memory, budget, stored, format, fit_width, fit_height)) return std::nullopt;
  }
  // Straight alpha, premultiplied here as the other decoders do it.
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  Raster raster{stored.width, stored.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(stored.width) *
                                           static_cast<std::size_t>(stored.height))};
  if (!CopyRows(*converter.Get(), raster, budget)) return std::nullopt;
  Premultiply(raster);
  return FittedBitmap(std::move(raster), format.orientation, fit_width, fit_height);
}

// The orientation of a WebP file's EXIF chunk; 1 without one.
int WebpOrientation(std::string_view webp) {
  std::size_t at = 12;  // after the RIFF header and its form type
  while (Fits(webp, at, 8)) {
    const std::uint32_t length = U32(webp, at + 4);
    if (!Fits(webp, at + 8, length)) break;
    if (webp.substr(at, 4) == "EXIF") {
      std::string_view exif = webp.substr(at + 8, length);
      if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
      return TiffOrientation(exif);
    }
    at += 8 + std::size_t{length} + (length & 1);  // chunks are padded to an even length
  }
  return 1;
}

// Whether the system has a decoder of `container`.
bool SystemDecodes(const GUID& container) {
  const ComScope com;
  const ComPtr<IWICImagingFactory> factory = Factory();
  ComPtr<IWICBitmapDecoder> decoder;
  return factory && SUCCEEDED(factory->CreateDecoder(container, nullptr, &decoder));
}

}  // namespace

std::optional<DecodedPicture> DecodePng(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget) {
  SystemFormat png;
  png.container = &GUID_ContainerFormatPng;
  png.orientation = PngOrientation(file);
  png.codec_bytes_per_pixel = 4;
  return DecodeFirstFrame(file, png, fit_width, fit_height, budget);
}

std::optional<DecodedPicture> DecodeGif(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget) {
  SystemFormat gif;
  gif.container = &GUID_ContainerFormatGif;
  gif.codec_bytes_per_pixel = 1;  // a palette index a pixel
  return DecodeFirstFrame(file, gif, fit_width, fit_height, budget);
}

std::optional<DecodedPicture> DecodeWebp(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget) {
  SystemFormat webp;
  webp.container = &GUID_ContainerFormatWebp;
  webp.orientation = WebpOrientation(file);
  webp.work_per_pixel = kCodecWorkPerPixel;
  return DecodeFirstFrame(file, webp, fit_width, fit_height, budget);
}

// HEIF keeps its turn in transformations of its own, not in an Exif orientation: the picture
// is taken as the system's codec gives it.
std::optional<DecodedPicture> DecodeHeif(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget) {
  SystemFormat heif;
  heif.work_per_pixel = kCodecWorkPerPixel;
  return DecodeFirstFrame(file, heif, fit_width, fit_height, budget);
}

std::optional<DecodedPicture> DecodeTiff(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget) {
  SystemFormat tiff;
  tiff.container = &GUID_ContainerFormatTiff;
  tiff.orientation = TiffOrientation(file);
  return DecodeFirstFrame(file, tiff, fit_width, fit_height, budget);
}

bool PngDecoding() {
  return SystemDecodes(GUID_ContainerFormatPng);
}

bool GifDecoding() {
  return SystemDecodes(GUID_ContainerFormatGif);
}

bool WebpDecoding() {
  return SystemDecodes(GUID_ContainerFormatWebp);
}

bool HeifDecoding() {
  return SystemDecodes(GUID_ContainerFormatHeif);
}

bool TiffDecoding() {
  return SystemDecodes(GUID_ContainerFormatTiff);
}

}  // namespace tz::pictures
