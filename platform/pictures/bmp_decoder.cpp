#include "platform/pictures/bmp_decoder.h"

#include <algorithm>
#include <bit>

#include "platform/pictures/bytes.h"
#include "platform/pictures/shrink.h"

namespace tz::pictures {

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;

// One colour channel of a 16- or 32-bit pixel: its mask, and how to widen it to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  std::uint32_t Of(std::uint32_t pixel) const {
    if (max == 0) return 0;
    return (((pixel & mask) >> shift) * 255 + max / 2) / max;
  }
};

struct DibLayout {
  int width = 0;
  int height = 0;  // rows, positive; the file's sign is in top_down
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = BI_RGB;
  Channel red, green, blue, alpha;
  bool keep_alpha = false;  // icons only: bitmaps are shown opaque
  std::vector<std::uint32_t> palette;
  std::size_t colors_end = 0;  // where the bits of a packed bitmap begin
};

bool KnownDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool CompressionFits(std::uint32_t compression, int bits) {
  switch (compression) {
    case BI_RGB:
      return true;
    case BI_RLE8:
      return bits == 8;
    case BI_RLE4:
      return bits == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

void DefaultMasks(DibLayout& d) {
  if (d.bits == 16) {
    d.red = Channel(0x7C00), d.green = Channel(0x03E0), d.blue = Channel(0x001F);
  } else {
    d.red = Channel(0xFF0000), d.green = Channel(0xFF00), d.blue = Channel(0xFF);
    d.alpha = Channel(0xFF000000u);
  }
}

// Reads the colour table of `count` entries at `offset`, `entry` bytes each; with `palette`
// the entries are 16-bit indices into it. Entries that do not fit before `limit` are left out.
void ReadColours(std::string_view dib, std::size_t offset, std::size_t count, std::size_t entry,
                 std::size_t limit, const std::vector<std::uint32_t>* palette, DibLayout& d) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = offset + i * entry;
    if (at + entry > limit || !Fits(dib, at, entry)) break;
    if (palette != nullptr) {
      const std::uint16_t index = U16(dib, at);
      d.palette.push_back(index < palette->size() ? (*palette)[index] : Rgb(0, 0, 0));
    } else {
      d.palette.push_back(Rgb(U8(dib, at + 2), U8(dib, at + 1), U8(dib, at)));
    }
  }
}

// Parses the header and colour table of a packed bitmap. `bits_offset`, when known, bounds the
// colour table (some files declare more colours than they hold).
std::optional<DibLayout> ParseDibHeader(std::string_view dib,
                                        std::optional<std::size_t> bits_offset,
                                        const std::vector<std::uint32_t>* palette) {
  if (!Fits(dib, 0, 4)) return std::nullopt;
  const std::uint32_t size = U32(dib, 0);
  if (size < kCoreHeaderSize || !Fits(dib, 0, size)) return std::nullopt;
  DibLayout d;
  std::int64_t height = 0;
  std::uint32_t colours_used = 0;
  std::size_t entry = 4;
  std::size_t masks_end = size;
  if (size == kCoreHeaderSize) {
    d.width = U16(dib, 4);
    height = U16(dib, 6);
    d.bits = U16(dib, 10);
    entry = 3;
  } else {
    if (size < 16) return std::nullopt;
    d.width = S32(dib, 4);
    height = S32(dib, 8);
    d.bits = U16(dib, 14);
    if (size >= 20) d.compression = U32(dib, 16);
    if (size >= 36) colours_used = U32(dib, 32);
    // OS/2 2.x headers give 3 and 4 other meanings (Huffman, RLE24), which are not supported.
    const bool os2 = size == 16 || size == 64;
    if (os2 && d.compression > BI_RLE4) return std::nullopt;
  }
  if (palette != nullptr) entry = 2;
  if (d.width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
  if (!KnownDepth(d.bits) || !CompressionFits(d.compression, d.bits)) return std::nullopt;
  d.top_down = height < 0;
  d.height = static_cast<int>(height < 0 ? -height : height);
  if (static_cast<std::uint64_t>(d.width) * static_cast<std::uint64_t>(d.height) >
      kMaxDecodedPixels) {
    return std::nullopt;
  }
  DefaultMasks(d);
  if (d.compression == BI_BITFIELDS || d.compression == BI_ALPHABITFIELDS) {
    std::size_t at = 40;
    if (size < 52) {
      at = size;
      masks_end = size + (d.compression == BI_ALPHABITFIELDS ? 16 : 12);
      if (!Fits(dib, at, masks_end - at)) return std::nullopt;
    }
    d.red = Channel(U32(dib, at)), d.green = Channel(U32(dib, at + 4));
    d.blue = Channel(U32(dib, at + 8));
  }
  std::size_t count = colours_used;
  if (d.bits <= 8) {
    const std::size_t full = std::size_t{1} << d.bits;
    count = colours_used == 0 || colours_used > full ? full : colours_used;
  } else if (count > 256) {
    return std::nullopt;
  }
  const std::size_t limit = bits_offset ? *bits_offset : dib.size();
  if (d.bits <= 8) ReadColours(dib, masks_end, count, entry, limit, palette, d);
  d.colors_end = masks_end + count * entry;
  return d;
}

std::uint32_t IndexColour(const DibLayout& d, std::uint32_t index) {
  return index < d.palette.size() ? d.palette[index] : Rgb(0, 0, 0);
}

std::uint32_t MaskedColour(const DibLayout& d, std::uint32_t pixel) {
  const std::uint32_t a = d.keep_alpha ? d.alpha.Of(pixel) << 24 : kOpaque;
  return a | (d.red.Of(pixel) << 16) | (d.green.Of(pixel) << 8) | d.blue.Of(pixel);
}

void DecodeRow(const DibLayout& d, std::string_view bits, std::size_t at, std::uint32_t* out) {
  for (int x = 0; x < d.width; ++x) {
    const auto ux = static_cast<std::size_t>(x);
    switch (d.bits) {
      case 1:
        out[x] = IndexColour(d, (U8(bits, at + ux / 8) >> (7 - ux % 8)) & 1);
        break;
      case 4:
        out[x] = IndexColour(d, (U8(bits, at + ux / 2) >> (ux % 2 == 0 ? 4 : 0)) & 15);
        break;
      case 8:
        out[x] = IndexColour(d, U8(bits, at + ux));
        break;
      case 16:
        out[x] = MaskedColour(d, U16(bits, at + ux * 2));
        break;
      case 24:
        out[x] = Rgb(U8(bits, at + ux * 3 + 2), U8(bits, at + ux * 3 + 1), U8(bits, at + ux * 3));
        break;
      default:
        out[x] = MaskedColour(d, U32(bits, at + ux * 4));
        break;
    }
  }
}

std::size_t Stride(int width, int bits) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

std::size_t RowBytes(const DibLayout& d) {
  return (static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.bits) + 7) / 8;
}

// Decodes the rows of uncompressed bits at `start` in the order the file stores them, calling
// emit(row) with each one's pixels in `row`. False, before any row, when the bits are cut (the
// last row's padding may be missing), or when a read fails.
template <typename Emit>
bool UncompressedRows(const DibLayout& d, PictureSource& source, std::uint64_t start,
                      std::vector<std::uint32_t>& row, Emit emit) {
  const std::uint64_t stride = Stride(d.width, d.bits);
  const std::uint64_t row_bytes = RowBytes(d);
  if (start > source.Size() ||
      stride * static_cast<std::uint64_t>(d.height - 1) + row_bytes > source.Size() - start) {
    return false;
  }
  for (int r = 0; r < d.height; ++r) {
    const auto bytes = source.At(start + static_cast<std::uint64_t>(r) * stride, row_bytes);
    if (!bytes) return false;
    DecodeRow(d, *bytes, 0, row.data());
    if (!emit(r)) return false;
  }
  return true;
}

// Walks a run-length encoded bitmap at `start`, calling plot(x, row, index) for each pixel
// inside it, with rows counted in the file's order (never decreasing). True when the data ends
// properly: at the end-of-bitmap code, or after the last row. The column and row are 64-bit:
// each step adds at most 255, so that no file within the read limit can make them wrap, and a
// pixel is plotted only when both lie inside the bitmap.
template <typename Plot>
bool WalkRle(const DibLayout& d, PictureSource& source, std::uint64_t start, Plot plot) {
  const bool four = d.compression == BI_RLE4;
  std::uint64_t p = start;
  std::int64_t x = 0, row = 0;
  // `n` pixels from the current column on, index(i) giving the colour of each; the ones past
  // the row's end are only counted.
  const auto run = [&](int n, auto index) {
    for (int i = 0; i < n; ++i) {
      const std::int64_t column = x + i;
      if (column < 0 || column >= d.width || row < 0 || row >= d.height) break;
      if (!plot(static_cast<int>(column), static_cast<int>(row), index(i))) return false;
    }
    x += n;
    return true;
  };
  while (row < d.height) {
    const auto pair = source.At(p, 2);
    if (!pair) return false;
    const std::uint8_t count = U8(*pair, 0), code = U8(*pair, 1);
    p += 2;
    if (count > 0) {
      if (!run(count, [&](int i) -> std::uint32_t {
            return four ? (i % 2 == 0 ? code >> 4 : code & 15) : code;
          })) {
        return false;
      }
    } else if (code == 0) {
      x = 0;
      ++row;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      const auto delta = source.At(p, 2);
      if (!delta) return false;
      x += U8(*delta, 0);
      row += U8(*delta, 1);
      p += 2;
    } else {
      const std::size_t bytes = four ? (code + 1u) / 2 : code;
      const auto pixels = source.At(p, bytes);
      if (!pixels) return false;
      const std::string_view absolute = *pixels;
      if (!run(code, [&](int i) -> std::uint32_t {
            const std::uint8_t b = U8(absolute, static_cast<std::size_t>(four ? i / 2 : i));
            return four ? (i % 2 == 0 ? b >> 4 : b & 15) : b;
          })) {
        return false;
      }
      p += (bytes + 1) & ~std::size_t{1};
    }
  }
  return true;
}

// The rows of a run-length encoded bitmap, as UncompressedRows gives them. Pixels that the runs
// skip keep the first colour of the table. A first walk checks the data, so that a broken file
// is refused before a row is decoded.
template <typename Emit>
bool RleRows(const DibLayout& d, PictureSource& source, std::uint64_t start,
             std::vector<std::uint32_t>& row, Emit emit) {
  if (!WalkRle(d, source, start, [](int, int, std::uint32_t) { return true; })) return false;
  const std::uint32_t background = IndexColour(d, 0);
  std::fill(row.begin(), row.end(), background);
  int current = 0;
  // Hands over the rows before `to`, each blank once it has been handed over.
  const auto finish_before = [&](int to) {
    for (; current < to; ++current) {
      if (!emit(current)) return false;
      std::fill(row.begin(), row.end(), background);
    }
    return true;
  };
  const bool walked = WalkRle(d, source, start, [&](int x, int r, std::uint32_t index) {
    if (!finish_before(r)) return false;
    row[static_cast<std::size_t>(x)] = IndexColour(d, index);
    return true;
  });
  return walked && finish_before(d.height);
}

template <typename Emit>
bool BitmapRows(const DibLayout& d, PictureSource& source, std::uint64_t start,
                std::vector<std::uint32_t>& row, Emit emit) {
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) {
    return RleRows(d, source, start, row, emit);
  }
  return UncompressedRows(d, source, start, row, emit);
}

std::uint64_t PixelBytes(int width, int height) {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

// The bitmap decoded whole at its own size.
std::optional<Raster> DecodeWhole(const DibLayout& d, PictureSource& source, std::uint64_t start,
                                  LoadBudget& budget) {
  Reservation memory(budget);
  if (!memory.Resize(PixelBytes(d.width, d.height) + PixelBytes(d.width, 1))) return std::nullopt;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(d.width));
  Raster r{d.width, d.height, {}};
  r.pixels.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
  const bool ok = BitmapRows(d, source, start, row, [&](int stored) {
    const int y = d.top_down ? stored : d.height - 1 - stored;
    std::copy(row.begin(), row.end(), r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * d.width);
    return !budget.Cancelled();
  });
  if (!ok) return std::nullopt;
  return r;
}

// The bitmap shrunk to `fitted` as its rows come, so that only the fitted size and the rows
// being summed are held. The rows come in the file's order: a bottom-up bitmap is shrunk upside
// down and turned over at the end, which the box filter's symmetry makes exact.
std::optional<Raster> DecodeShrunk(const DibLayout& d, PictureSource& source, std::uint64_t start,
                                   Size fitted, LoadBudget& budget) {
  const Size natural{d.width, d.height};
  Reservation memory(budget);
  if (!memory.Resize(AreaShrinker::Bytes(natural, fitted) + PixelBytes(d.width, 1))) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> row(static_cast<std::size_t>(d.width));
  AreaShrinker shrinker(natural, fitted);
  const bool ok = BitmapRows(d, source, start, row, [&](int) {
    shrinker.AddRow(row.data());
    return !budget.Cancelled();
  });
  if (!ok) return std::nullopt;
  Raster r = shrinker.Finish();
  if (!d.top_down) {
    for (int y = 0; y < r.height / 2; ++y) {
      const auto top = r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * r.width;
      const auto bottom =
          r.pixels.begin() + static_cast<std::ptrdiff_t>(r.height - 1 - y) * r.width;
      std::swap_ranges(top, top + r.width, bottom);
    }
  }
  return r;
}

std::optional<Raster> DecodeBits(const DibLayout& d, std::string_view bits) {
  PictureSource source(bits);
  LoadBudget budget;
  return DecodeWhole(d, source, 0, budget);
}

// Clears the pixels that an icon's AND mask (1 bit a pixel, bottom-up) marks as transparent.
bool ApplyIconMask(Raster& r, std::string_view mask) {
  const std::size_t stride = Stride(r.width, 1);
  if (!Fits(mask, 0, stride * static_cast<std::size_t>(r.height))) return false;
  for (int row = 0; row < r.height; ++row) {
    const int y = r.height - 1 - row;
    for (int x = 0; x < r.width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      if ((U8(mask, static_cast<std::size_t>(row) * stride + ux / 8) >> (7 - ux % 8)) & 1) {
        r.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + ux] = 0;
      }
    }
  }
  return true;
}

bool HasAlpha(const Raster& r) {
  for (std::uint32_t p : r.pixels) {
    if ((p >> 24) != 0) return true;
  }
  return false;
}

}  // namespace

namespace {

// A .bmp file's layout and where its bits begin in the packed bitmap after the file header.
struct BmpFileLayout {
  DibLayout layout;
  std::size_t bits_start = 0;
};

// Parses a .bmp file's headers from its first bytes, `head`, knowing the whole file's size.
std::optional<BmpFileLayout> ParseBmpFile(std::string_view head, std::uint64_t file_size) {
  if (!Fits(head, 0, kFileHeaderSize) || head.substr(0, 2) != "BM") return std::nullopt;
  const std::string_view dib = head.substr(kFileHeaderSize);
  const std::uint32_t declared = U32(head, 10);
  // The bits start where the file header says, unless that points into the headers or past
  // the end; then they follow the colour table.
  std::optional<std::size_t> bits_offset;
  if (Fits(dib, 0, 4) && declared >= kFileHeaderSize + U32(dib, 0) && declared < file_size) {
    bits_offset = declared - kFileHeaderSize;
  }
  auto layout = ParseDibHeader(dib, bits_offset, nullptr);
  if (!layout) return std::nullopt;
  const std::size_t start = bits_offset.value_or(layout->colors_end);
  if (start > file_size - kFileHeaderSize) return std::nullopt;
  return BmpFileLayout{std::move(*layout), start};
}

// An icon's first image: its packed bitmap and layout, the height that of the colours alone.
struct IconLayout {
  std::string_view dib;
  DibLayout layout;
};

std::optional<IconLayout> ParseIcon(std::string_view file) {
  if (!Fits(file, 0, 22) || U16(file, 0) != 0 || (U16(file, 2) != 1 && U16(file, 2) != 2) ||
      U16(file, 4) == 0) {
    return std::nullopt;
  }
  const std::uint32_t size = U32(file, 14), offset = U32(file, 18);
  if (!Fits(file, offset, size)) return std::nullopt;
  const std::string_view dib = file.substr(offset, size);
  auto layout = ParseDibHeader(dib, std::nullopt, nullptr);
  // The header's height covers the colour bits and the mask.
  if (!layout || layout->compression != BI_RGB || layout->top_down || layout->height % 2 != 0 ||
      layout->colors_end > dib.size()) {
    return std::nullopt;
  }
  layout->height /= 2;
  layout->keep_alpha = layout->bits == 32;
  return IconLayout{dib, std::move(*layout)};
}

}  // namespace

std::optional<std::pair<int, int>> IconDeclaredSize(std::string_view file) {
  const auto parsed = ParseIcon(file);
  if (!parsed) return std::nullopt;
  return std::pair{parsed->layout.width, parsed->layout.height};
}

std::optional<FittedRaster> DecodeBmp(PictureSource& file, int fit_width, int fit_height,
                                      LoadBudget& budget) {
  // The headers and colour table lie within the first bytes of any file a program writes.
  constexpr std::size_t kHeadBytes = 64 << 10;
  const auto parsed = ParseBmpFile(file.From(0, kHeadBytes), file.Size());
  if (!parsed) return std::nullopt;
  const DibLayout& d = parsed->layout;
  const Size natural{d.width, d.height};
  const Size fitted = FittedSize(d.width, d.height, fit_width, fit_height);
  const std::uint64_t start = kFileHeaderSize + parsed->bits_start;
  auto raster = fitted == natural ? DecodeWhole(d, file, start, budget)
                                  : DecodeShrunk(d, file, start, fitted, budget);
  if (!raster) return std::nullopt;
  return FittedRaster{std::move(*raster), d.width, d.height};
}

std::optional<Raster> DecodeBmp(std::string_view file) {
  PictureSource source(file);
  LoadBudget budget;
  auto decoded = DecodeBmp(source, 0, 0, budget);
  if (!decoded) return std::nullopt;
  return std::move(decoded->raster);
}

std::optional<std::pair<int, int>> DibDeclaredSize(std::string_view dib) {
  const auto layout = ParseDibHeader(dib, std::nullopt, nullptr);
  if (!layout) return std::nullopt;
  return std::pair{layout->width, layout->height};
}

std::optional<Raster> DecodeDib(std::string_view dib, const std::vector<std::uint32_t>* palette) {
  auto layout = ParseDibHeader(dib, std::nullopt, palette);
  if (!layout || layout->colors_end > dib.size()) return std::nullopt;
  return DecodeBits(*layout, dib.substr(layout->colors_end));
}

bool DibIsBottomUp(std::string_view dib) {
  if (!Fits(dib, 0, 12)) return true;
  if (U32(dib, 0) == kCoreHeaderSize) return true;
  return !Fits(dib, 8, 4) || S32(dib, 8) > 0;
}

std::optional<Raster> DecodeIcon(std::string_view file) {
  const auto parsed = ParseIcon(file);
  if (!parsed) return std::nullopt;
  const DibLayout& layout = parsed->layout;
  const std::string_view bits = parsed->dib.substr(layout.colors_end);
  auto raster = DecodeBits(layout, bits);
  if (!raster) return std::nullopt;
  if (layout.keep_alpha && HasAlpha(*raster)) return raster;
  if (layout.keep_alpha) {
    for (std::uint32_t& p : raster->pixels) p |= kOpaque;
  }
  const std::size_t colour_bytes =
      Stride(layout.width, layout.bits) * static_cast<std::size_t>(layout.height);
  if (colour_bytes > bits.size() || !ApplyIconMask(*raster, bits.substr(colour_bytes))) {
    return std::nullopt;
  }
  return raster;
}

}  // namespace tz::pictures
