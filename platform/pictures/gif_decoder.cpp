// GIF through giflib: the first frame on its logical screen, its transparent colour kept.
#include "platform/pictures/library_decoders.h"

#ifdef TAZEL_HAVE_GIFLIB

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pictures/fitted_bitmap.h"

namespace tz::pictures {

namespace {

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto& reader = *static_cast<Reader*>(gif->UserData);
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(count, 0)), reader.bytes.size() - reader.at);
  std::memcpy(out, reader.bytes.data() + reader.at, n);
  reader.at += n;
  return static_cast<int>(n);
}

// Reads the records up to the first image's descriptor; the transparent colour index of the
// graphic control extension before it, or -1. False when the file holds no image.
bool FirstImage(GifFileType* gif, int& transparent) {
  transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    while (block) {
      if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
        transparent = (block[1] & 1) ? block[4] : -1;
      }
      if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
  }
}

// The rows of an interlaced image in the order they are stored: four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  }
  return order;
}

// Decodes the first image onto its logical screen, transparent where it does not cover it. A
// file cut inside the image keeps the rows that came; one cut before its first row is refused.
std::optional<Raster> FirstFrame(GifFileType* gif, int fit_width, int fit_height,
                                 Reservation& memory, LoadBudget& budget) {
  int transparent = -1;
  if (!FirstImage(gif, transparent)) return std::nullopt;
  const GifImageDesc& image = gif->Image;
  const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
  if (!colours || image.Width <= 0 || image.Height <= 0 || image.Left < 0 || image.Top < 0) {
    return std::nullopt;
  }
  const Size canvas{std::max(gif->SWidth, image.Left + image.Width),
                    std::max(gif->SHeight, image.Top + image.Height)};
  if (!ChargeWholeDecode(memory, budget, canvas, 1, fit_width, fit_height, kSimpleWorkPerPixel,
                         static_cast<std::uint64_t>(image.Width))) {
    return std::nullopt;
  }
  Raster raster{canvas.width, canvas.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(canvas.width) *
                                           static_cast<std::size_t>(canvas.height))};
  std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
  int rows = 0;
  for (const int y : RowOrder(image.Height, image.Interlace)) {
    if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) break;
    ++rows;
    std::uint32_t* out =
        raster.pixels.data() + static_cast<std::size_t>(image.Top + y) * canvas.width + image.Left;
    for (int x = 0; x < image.Width; ++x) {
      const int index = line[static_cast<std::size_t>(x)];
      if (index == transparent) continue;
      const GifColorType c = index < colours->ColorCount ? colours->Colors[index] : GifColorType{};
      out[x] = Rgb(c.Red, c.Green, c.Blue);
    }
  }
  if (rows == 0) return std::nullopt;
  return raster;
}

}  // namespace

std::optional<DecodedPicture> DecodeGif(std::string_view file, int fit_width, int fit_height,
                                        LoadBudget& budget) {
  Reader reader{file};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
  if (!gif) return std::nullopt;
  Reservation memory(budget);
  std::optional<Raster> raster = FirstFrame(gif, fit_width, fit_height, memory, budget);
  DGifCloseFile(gif, &error);
  if (!raster) return std::nullopt;
  return FittedBitmap(std::move(*raster), 1, fit_width, fit_height);
}

bool GifDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

std::optional<DecodedPicture> DecodeGif(std::string_view, int, int, LoadBudget&) {
  return std::nullopt;
}

bool GifDecoding() {
  return false;
}

}  // namespace tz::pictures

#endif
