// WebP through libwebp: a still picture decoded by libwebp's own scaling at the size it is shown
// at, an animation's first frame on its canvas.
#include "platform/pictures/library_decoders.h"

#ifdef TAZEL_HAVE_LIBWEBP

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <cstring>

#include "platform/pictures/fitted_bitmap.h"
#include "platform/pictures/orientation.h"

namespace tz::pictures {

namespace {

// Premultiplied pixels as 0xAARRGGBB words in memory order.
constexpr WEBP_CSP_MODE kWordOrder =
    std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;

// The orientation of the file's EXIF chunk, 1 without one.
int WebpOrientation(const WebPData& data) {
  // Data that the demuxer cannot take counts as upright rather than failing the picture.
  WebPDemuxer* demux = WebPDemux(&data);
  if (!demux) return 1;
  int orientation = 1;
  WebPChunkIterator chunk;
  // Chunks are numbered from 1. The iterator is released only where this call succeeded.
  if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
    std::string_view exif(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
    // The length is given because the literal holds two zero bytes, at which a plain conversion
    // would stop after "Exif". The prefix is dropped so that TiffOrientation starts at the TIFF
    // header.
    if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
    orientation = TiffOrientation(exif);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  WebPDemuxDelete(demux);
  return orientation;
}

// A still picture decoded straight to `size`, which libwebp scales to as it decodes.
std::optional<Raster> DecodeStill(const WebPData& data, Size size) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return std::nullopt;
  Raster raster{size.width, size.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) *
                                           static_cast<std::size_t>(size.height))};
  config.options.use_scaling = 1;
  config.options.scaled_width = size.width;
  config.options.scaled_height = size.height;
  config.output.colorspace = kWordOrder;
  // libwebp writes straight into the raster's vector, which must therefore be allocated at its
  // full size beforehand; WebPFreeDecBuffer leaves such memory alone.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(raster.pixels.data());
  // In bytes, with no padding, as Raster requires: a width of 100 gives 400.
  config.output.u.RGBA.stride = size.width * 4;
  config.output.u.RGBA.size = raster.pixels.size() * 4;
  const bool ok = WebPDecode(data.bytes, data.size, &config) == VP8_STATUS_OK;
  WebPFreeDecBuffer(&config.output);
  if (!ok) return std::nullopt;
  return raster;
}

// An animation's first frame, as its canvas shows it.
std::optional<Raster> FirstFrame(const WebPData& data, int fit_width, int fit_height,
                                 Reservation& memory, LoadBudget& budget) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
  options.color_mode = kWordOrder;
  options.use_threads = 0;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return std::nullopt;
  std::optional<Raster> raster;
  WebPAnimInfo info;
  // Will point into the decoder's own canvas, so the pixels are copied out before the decoder is
  // deleted. The conditions below run in order: the canvas size is read, its cost charged, and
  // only then is the frame decoded.
  std::uint8_t* pixels = nullptr;
  int timestamp = 0;
  // The decoder keeps the canvas and the one before it.
  if (WebPAnimDecoderGetInfo(decoder, &info) &&
      ChargeWholeDecode(memory, budget,
                        {static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height)},
                        1, fit_width, fit_height, kCodecWorkPerPixel,
                        std::uint64_t{8} * info.canvas_width * info.canvas_height) &&
      WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
    raster.emplace();
    raster->width = static_cast<int>(info.canvas_width);
    raster->height = static_cast<int>(info.canvas_height);
    // Widened before multiplying, since both sides are 32-bit and their product could wrap.
    raster->pixels.resize(std::size_t{info.canvas_width} * info.canvas_height);
    std::memcpy(raster->pixels.data(), pixels, raster->pixels.size() * 4);
  }
  WebPAnimDecoderDelete(decoder);
  return raster;
}

}  // namespace

std::optional<DecodedPicture> DecodeWebp(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget) {
  const WebPData data{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data.bytes, data.size, &features) != VP8_STATUS_OK) return std::nullopt;
  const int orientation = WebpOrientation(data);
  Reservation memory(budget);
  if (features.has_animation) {
    auto frame = FirstFrame(data, fit_width, fit_height, memory, budget);
    if (!frame) return std::nullopt;
    // The frame comes at the full canvas size, so turning and shrinking are both left to
    // FittedBitmap.
    return FittedBitmap(std::move(*frame), orientation, fit_width, fit_height);
  }
  const Size stored{features.width, features.height};
  const bool swaps = SwapsSides(orientation);
  // The bound applies to the picture as shown, after turning, while libwebp scales before it. If a
  // stored 4000 × 3000 picture swaps sides and 3000 × 4000 fits as 750 × 1000, it is decoded at
  // 1000 × 750 and then turned.
  const Size fitted = swaps ? FittedSize(stored.height, stored.width, fit_width, fit_height)
                            : FittedSize(stored.width, stored.height, fit_width, fit_height);
  const Size decoded = swaps ? Size{fitted.height, fitted.width} : fitted;
  // A lossless picture is decoded whole inside libwebp before it is scaled; a lossy one a few
  // rows at a time.
  const std::uint64_t inside = features.format == 2
                                   ? std::uint64_t{4} * static_cast<std::uint64_t>(stored.width) *
                                         static_cast<std::uint64_t>(stored.height)
                                   : 0;
  // Memory is charged for the decoded size, which is already fitted, hence no bound here. Work is
  // spent separately, because libwebp goes through the stored pixels however small the result:
  // 4000 × 3000 shown at 1000 × 750 costs memory for 750,000 pixels but work for 12,000,000.
  if (!ChargeWholeDecode(memory, budget, decoded, orientation, 0, 0, 0, inside) ||
      !budget.Spend(kCodecWorkPerPixel * static_cast<std::uint64_t>(stored.width) *
                    static_cast<std::uint64_t>(std::max(stored.height, 0)))) {
    return std::nullopt;
  }
  auto raster = DecodeStill(data, decoded);
  if (!raster) return std::nullopt;
  // No bound is passed, since the raster already has its fitted size and only needs turning.
  DecodedPicture picture = FittedBitmap(std::move(*raster), orientation, 0, 0);
  // The raster handed to FittedBitmap was already scaled, so the natural size is set from the
  // stored one, with its sides swapped where the turn swaps them.
  picture.natural_width = swaps ? stored.height : stored.width;
  picture.natural_height = swaps ? stored.width : stored.height;
  return picture;
}

bool WebpDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

// Built without libwebp: each file is declined and nothing is spent from the budget.
std::optional<DecodedPicture> DecodeWebp(std::string_view, int, int, LoadBudget&) {
  return std::nullopt;
}

bool WebpDecoding() {
  return false;
}

}  // namespace tz::pictures

#endif
