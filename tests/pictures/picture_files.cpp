#include "picture_files.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#ifdef TAZEL_HAVE_LIBJPEG
// clang-format off
#include <jpeglib.h>
// clang-format on
#endif

namespace tz::testing {

namespace {

// Drops everything above the low 8 bits, so callers can pass a shifted or wider value without
// masking it first.
void Put8(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
}
void Put16(std::string& out, unsigned value) {
  Put8(out, value);
  Put8(out, value >> 8);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::uint32_t R(std::uint32_t rgb) {
  return (rgb >> 16) & 0xFF;
}
std::uint32_t G(std::uint32_t rgb) {
  return (rgb >> 8) & 0xFF;
}
std::uint32_t B(std::uint32_t rgb) {
  return rgb & 0xFF;
}

// Scales a 0-255 value to the width of `mask`, rounding to nearest, and moves it into place. The
// mask's bits must be contiguous. With mask 0x7C00, shift is 10 and max is 31, so 128 becomes
// (3968 + 127) / 255 = 16, stored as 0x4000.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  // countr_zero gives 32 for a zero mask, and shifting a 32-bit value by that much is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  return ((value * max + 127) / 255) << shift;
}

// Keeps the order of first appearance, which fixes the palette index of each colour; Row looks its
// pixels up in the same list.
std::vector<std::uint32_t> Distinct(const PixelGrid& pixels) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t c : pixels.rgb) {
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  }
  return colours;
}

// Writes 14 bytes, the constant that callers add to their sizes. `offset` counts from the start of
// the file to the first pixel row.
void PutFileHeader(std::string& out, std::size_t size, std::size_t offset) {
  out += "BM";
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offset));
}

void PutInfoHeader(std::string& out, int header, int width, int height, int bits,
                   std::uint32_t compression, std::size_t image_size, std::size_t colours,
                   const std::vector<std::uint32_t>& masks) {
  Put32(out, static_cast<std::uint32_t>(header));
  // The 12-byte header has 16-bit sizes and ends after the bit depth, with no field for
  // compression, image size or colour count.
  if (header == 12) {
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    return;
  }
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, compression);
  Put32(out, static_cast<std::uint32_t>(image_size));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(colours));
  Put32(out, 0);
  // These longer headers hold the masks inside themselves, so the three fields are written even
  // when there are no masks, as zeros.
  if (header >= 108) {
    for (int i = 0; i < 3; ++i) Put32(out, masks.empty() ? 0 : masks[static_cast<std::size_t>(i)]);
    Put32(out, 0);                  // alpha mask
    out += std::string("BGRs", 4);  // LCS_sRGB
    // 60 bytes stand already: the 40 common ones, four masks of 4 and the colour space of 4. A
    // 108-byte header gets 48 zeros, a 124-byte one 64.
    out.append(static_cast<std::size_t>(header) - 60, '\0');
  } else if (compression == 3) {
    // After a 40-byte header the masks lie outside the size it declares. They still count in the
    // pixel offset, because BmpFile measures the whole info string.
    for (std::uint32_t m : masks) Put32(out, m);
  }
}

// `masks` is either empty or red, green, blue in that order. At 24 bits the masks play no part:
// the bytes are stored as blue, green, red.
void PutPixel(std::string& row, std::uint32_t rgb, int bits,
              const std::vector<std::uint32_t>& masks) {
  const std::vector<std::uint32_t> m = !masks.empty() ? masks
                                       : bits == 16
                                           ? std::vector<std::uint32_t>{0x7C00, 0x03E0, 0x001F}
                                           : std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF};
  const std::uint32_t v = Channel(R(rgb), m[0]) | Channel(G(rgb), m[1]) | Channel(B(rgb), m[2]);
  if (bits == 16) {
    Put16(row, v);
  } else if (bits == 24) {
    Put8(row, B(rgb));
    Put8(row, G(rgb));
    Put8(row, R(rgb));
  } else {
    Put32(row, v);
  }
}

std::string Row(const PixelGrid& p, int y, int bits, const std::vector<std::uint32_t>& palette,
                const std::vector<std::uint32_t>& masks) {
  std::string row;
  // Packs palette indexes with the leftmost pixel in the highest bits. `bits` must divide 8, or
  // `filled` would step past 8 without a byte being written, and the palette must fit in `bits`,
  // or an index would spill into its neighbour's bits.
  if (bits <= 8) {
    unsigned accumulator = 0;
    int filled = 0;
    for (int x = 0; x < p.width; ++x) {
      const auto index = static_cast<unsigned>(
          std::find(palette.begin(), palette.end(), p.At(x, y)) - palette.begin());
      accumulator = (accumulator << bits) | index;
      filled += bits;
      if (filled == 8) {
        Put8(row, accumulator);
        accumulator = 0;
        filled = 0;
      }
    }
    // Moves a partly filled last byte up to the high end. Three 1-bit pixels 1, 0, 1 leave 5 with
    // `filled` 3, written as 5 << 5 = 0xA0.
    if (filled > 0) Put8(row, accumulator << (8 - filled));
  } else {
    for (int x = 0; x < p.width; ++x) PutPixel(row, p.At(x, y), bits, masks);
  }
  // BMP rows end on a 4-byte boundary: three 24-bit pixels take 9 bytes and are padded to 12.
  row.resize((row.size() + 3) / 4 * 4, '\0');
  return row;
}

// Entries are blue, green, red; a fourth zero byte follows except after the 12-byte header, whose
// entries have three bytes.
void PutColourTable(std::string& out, const std::vector<std::uint32_t>& palette, bool core) {
  for (std::uint32_t c : palette) {
    Put8(out, B(c));
    Put8(out, G(c));
    Put8(out, R(c));
    if (!core) Put8(out, 0);
  }
}

// Stores a signed value as a 16-bit two's complement word, so -12 becomes 0xFFF4, bytes F4 FF.
void PutWord(std::string& out, int value) {
  Put16(out, static_cast<unsigned>(value) & 0xFFFF);
}

}  // namespace

// Needs at least one colour, since the index is taken modulo their number. With three, row 0
// starts 0, 1, 2 and row 1 starts 2, 0, 1; with two, the 2y drops out and the result is vertical
// stripes.
PixelGrid Pattern(int width, int height, std::initializer_list<std::uint32_t> colours) {
  PixelGrid p{width, height, {}};
  const std::vector<std::uint32_t> c(colours);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      p.rgb.push_back(c[static_cast<std::size_t>(x + 2 * y) % c.size()]);
  }
  return p;
}

std::string BmpFile(const PixelGrid& pixels, const BmpLayout& layout) {
  const bool core = layout.header == 12;
  const std::vector<std::uint32_t> palette =
      layout.bits <= 8 ? Distinct(pixels) : std::vector<std::uint32_t>{};
  std::string bits;
  for (int r = 0; r < pixels.height; ++r) {
    // `r` counts rows in file order. Bottom-up files start with the lowest row, so in a picture of
    // height 3 the first row stored is row 2.
    bits += Row(pixels, layout.top_down ? r : pixels.height - 1 - r, layout.bits, palette,
                layout.masks);
  }
  const std::uint32_t compression = layout.masks.empty() ? 0 : 3;
  std::string info;
  // A negative height is how the header says that the rows run from the top.
  PutInfoHeader(info, layout.header, pixels.width, layout.top_down ? -pixels.height : pixels.height,
                layout.bits, compression, bits.size(), palette.size(), layout.masks);
  PutColourTable(info, palette, core);
  std::string file;
  PutFileHeader(file, 14 + info.size() + bits.size(), 14 + info.size());
  return file + info + bits;
}

std::string RleBmpHeaders(int bits, int width, int height,
                          const std::vector<std::uint32_t>& palette, std::size_t data_size) {
  std::string info;
  PutInfoHeader(info, 40, width, height, bits, bits == 8 ? 1 : 2, data_size, palette.size(), {});
  PutColourTable(info, palette, false);
  std::string file;
  PutFileHeader(file, 14 + info.size() + data_size, 14 + info.size());
  return file + info;
}

std::string RleBmpFile(int bits, int width, int height, const std::vector<std::uint32_t>& palette,
                       std::string_view data) {
  return RleBmpHeaders(bits, width, height, palette, data.size()).append(data);
}

std::string PackedDib(const PixelGrid& pixels) {
  std::string bits;
  for (int r = 0; r < pixels.height; ++r) bits += Row(pixels, pixels.height - 1 - r, 24, {}, {});
  std::string dib;
  PutInfoHeader(dib, 40, pixels.width, pixels.height, 24, 0, bits.size(), 0, {});
  return dib + bits;
}

#ifdef TAZEL_HAVE_LIBJPEG

namespace {

// Compresses rows that `row(y, buffer)` fills with RGB (or grey) samples.
template <typename FillRow>
std::string Compress(int width, int height, const JpegOptions& options, FillRow row) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and may replace it as it grows; `buffer` and `size` are final
  // only after jpeg_finish_compress. The caller has to free it.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = options.grey ? 1 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  // Picks its defaults from in_color_space, so that must be set first, and the settings below must
  // come after or they would be overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // No chroma subsampling, so that colours stay true up to the edges of small areas.
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  if (options.progressive) jpeg_simple_progression(&cinfo);
  cinfo.restart_in_rows = options.restart_rows;
  cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> samples(static_cast<std::size_t>(width) * cinfo.input_components);
  // jpeg_write_scanlines advances next_scanline, which ends the loop; the one row of samples is
  // refilled each time.
  while (cinfo.next_scanline < cinfo.image_height) {
    row(static_cast<int>(cinfo.next_scanline), samples);
    JSAMPROW rows[1] = {samples.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// Grey takes the red channel alone, not a brightness: 0x808080 gives 128, but 0x00FF00 gives 0.
void Sample(std::vector<unsigned char>& samples, int x, std::uint32_t rgb, bool grey) {
  if (grey) {
    samples[static_cast<std::size_t>(x)] = static_cast<unsigned char>(R(rgb));
    return;
  }
  const auto at = static_cast<std::size_t>(x) * 3;
  samples[at] = static_cast<unsigned char>(R(rgb));
  samples[at + 1] = static_cast<unsigned char>(G(rgb));
  samples[at + 2] = static_cast<unsigned char>(B(rgb));
}

}  // namespace

std::string JpegFile(const PixelGrid& pixels, const JpegOptions& options) {
  return Compress(pixels.width, pixels.height, options,
                  [&](int y, std::vector<unsigned char>& samples) {
                    for (int x = 0; x < pixels.width; ++x) {
                      Sample(samples, x, pixels.At(x, y), options.grey);
                    }
                  });
}

std::string PlainJpegFile(int width, int height, std::uint32_t rgb, const JpegOptions& options) {
  return Compress(width, height, options, [&](int, std::vector<unsigned char>& samples) {
    for (int x = 0; x < width; ++x) Sample(samples, x, rgb, options.grey);
  });
}

#else

std::string JpegFile(const PixelGrid&, const JpegOptions&) {
  return {};
}

std::string PlainJpegFile(int, int, std::uint32_t, const JpegOptions&) {
  return {};
}

#endif

std::string ExifBlock(int orientation, bool big_endian) {
  std::string tiff;
  auto put16 = [&](unsigned v) {
    if (big_endian) {
      Put8(tiff, v >> 8);
      Put8(tiff, v);
    } else {
      Put16(tiff, v);
    }
  };
  auto put32 = [&](std::uint32_t v) {
    // The half written first depends on the byte order, and put16 orders the bytes within it: 8
    // becomes 00 00 00 08 or 08 00 00 00.
    put16(big_endian ? v >> 16 : v & 0xFFFF);
    put16(big_endian ? v & 0xFFFF : v >> 16);
  };
  tiff += big_endian ? "MM" : "II";
  put16(42);
  put32(8);  // the first directory follows the header
  put16(1);  // one entry: the orientation, one SHORT held in the entry itself
  put16(0x0112);
  put16(3);
  put32(1);
  // A SHORT sits at the start of the 4-byte value field in both byte orders, so the filler word
  // follows it. A single put32 would put the value in the wrong half when big-endian.
  put16(static_cast<unsigned>(orientation));
  put16(0);
  put32(0);  // no further directory
  // The explicit length keeps the two NULs, at which a plain string literal would be cut.
  return std::string("Exif\0\0", 6) + tiff;
}

// The segment length is high byte first and counts its own two bytes but not the marker: the 32
// bytes of ExifBlock give 34. `jpeg` needs at least two bytes, as substr(2) throws on a shorter
// one, and the payload at most 65533 to fit the length.
std::string WithApp1(std::string_view jpeg, std::string_view payload) {
  std::string segment = "\xFF\xE1";
  Put8(segment, static_cast<unsigned>(payload.size() + 2) >> 8);
  Put8(segment, static_cast<unsigned>(payload.size() + 2));
  segment += payload;
  return std::string(jpeg.substr(0, 2)) + segment + std::string(jpeg.substr(2));
}

WmfWriter& WmfWriter::Record(std::uint16_t function, std::initializer_list<int> words,
                             std::string_view tail) {
  std::string params;
  for (int w : words) PutWord(params, w);
  params += tail;
  if (params.size() % 2 != 0) params.push_back('\0');
  // Sizes count 16-bit words, including 3 for the size and function fields, so padding comes
  // first. One parameter word gives 4; a 5-byte tail alone is padded to 6 and gives 6.
  const auto size = static_cast<std::uint32_t>(3 + params.size() / 2);
  Put32(records_, size);
  Put16(records_, function);
  records_ += params;
  largest_ = std::max(largest_, size);
  return *this;
}

namespace {
// Metafile colours hold red in the lowest byte, then green, then blue. 0x112233 splits into Low
// 0x2211 and High 0x0033.
int Low(std::uint32_t rgb) {
  return static_cast<int>(R(rgb) | (G(rgb) << 8));
}
int High(std::uint32_t rgb) {
  return static_cast<int>(B(rgb));
}
}  // namespace

// Metafile records store call parameters last to first, hence y before x here and bottom, right,
// top, left in the shapes below.
WmfWriter& WmfWriter::SetWindowOrg(int x, int y) {
  return Record(0x020B, {y, x});
}
WmfWriter& WmfWriter::SetWindowExt(int x, int y) {
  return Record(0x020C, {y, x});
}

// Counting the object here gives the header its table size; a create sent straight through Record
// would not be counted.
WmfWriter& WmfWriter::CreateBrush(std::uint32_t rgb) {
  ++objects_;
  return Record(0x02FC, {0, Low(rgb), High(rgb), 0});
}

WmfWriter& WmfWriter::CreateNullPen() {
  ++objects_;
  return Record(0x02FA, {5, 0, 0, 0, 0});
}

WmfWriter& WmfWriter::CreatePen(int width, std::uint32_t rgb) {
  ++objects_;
  return Record(0x02FA, {0, width, 0, Low(rgb), High(rgb)});
}

// The record holds five words, eight single bytes with the character set fourth, and the face from
// byte 18 on. The face field is 32 bytes: longer names are cut, and one of 32 or more has no
// closing NUL.
WmfWriter& WmfWriter::CreateFont(int height, int charset, std::string_view face) {
  ++objects_;
  std::string tail;
  for (int w : {height, 0, 0, 0, 400}) PutWord(tail, w);
  for (unsigned b : {0u, 0u, 0u, static_cast<unsigned>(charset), 0u, 0u, 0u, 0u}) Put8(tail, b);
  std::string name(face);
  name.resize(32, '\0');
  return Record(0x02FB, {}, tail + name);
}

WmfWriter& WmfWriter::SelectObject(int index) {
  return Record(0x012D, {index});
}
WmfWriter& WmfWriter::SetTextColor(std::uint32_t rgb) {
  return Record(0x0209, {Low(rgb), High(rgb)});
}
WmfWriter& WmfWriter::SetBkMode(int mode) {
  return Record(0x0102, {mode});
}

WmfWriter& WmfWriter::Ellipse(int left, int top, int right, int bottom) {
  return Record(0x0418, {bottom, right, top, left});
}

WmfWriter& WmfWriter::Rectangle(int left, int top, int right, int bottom) {
  return Record(0x041B, {bottom, right, top, left});
}

// The count comes first and the points follow in natural x, y order, unlike the reversed
// parameters elsewhere. A triangle takes 7 words, so its record size is 10.
WmfWriter& WmfWriter::Polygon(std::initializer_list<std::pair<int, int>> points) {
  std::string tail;
  PutWord(tail, static_cast<int>(points.size()));
  for (auto [x, y] : points) {
    PutWord(tail, x);
    PutWord(tail, y);
  }
  return Record(0x0324, {}, tail);
}

WmfWriter& WmfWriter::StretchDib(int x, int y, int width, int height, const PixelGrid& dib,
                                 std::uint32_t rop) {
  // Eleven words precede the bitmap, so it starts at word 11, where a player looks for it. The
  // raster operation goes low word first: SRCCOPY gives 0x0020, then 0x00CC. The source rectangle
  // is the whole of `dib`, from 0, 0.
  return Record(0x0F43,
                {static_cast<int>(rop & 0xFFFF), static_cast<int>(rop >> 16), 0, dib.height,
                 dib.width, 0, 0, height, width, y, x},
                PackedDib(dib));
}

WmfWriter& WmfWriter::TextOut(int x, int y, std::string_view bytes) {
  std::string tail;
  PutWord(tail, static_cast<int>(bytes.size()));
  tail += bytes;
  // Padding here keeps y and x on word boundaries, while the count stays the real length: "abc"
  // says 3 but takes 4 bytes.
  if (tail.size() % 2 != 0) tail.push_back('\0');
  PutWord(tail, y);
  PutWord(tail, x);
  return Record(0x0521, {}, tail);
}

WmfWriter& WmfWriter::ExtTextOut(int x, int y, std::string_view bytes,
                                 std::initializer_list<int> dx, int options) {
  std::string tail;
  // Text starts right after these four words, with no rectangle between, whatever `options` says.
  // The spacing values follow the padded text.
  for (int w : {y, x, static_cast<int>(bytes.size()), options}) PutWord(tail, w);
  tail += bytes;
  if (tail.size() % 2 != 0) tail.push_back('\0');
  for (int w : dx) PutWord(tail, w);
  return Record(0x0A32, {}, tail);
}

std::string WmfWriter::Body() const {
  std::string end;
  Put32(end, 3);
  Put16(end, 0);
  std::string header;
  Put16(header, 1);
  Put16(header, 9);
  Put16(header, 0x0300);
  // The file size in words covers this 18-byte header, the records and the 6-byte end record; an
  // empty writer gives 24 / 2 = 12.
  Put32(header, static_cast<std::uint32_t>((18 + records_.size() + end.size()) / 2));
  Put16(header, static_cast<unsigned>(objects_));
  Put32(header, largest_);
  Put16(header, 0);
  return header + records_ + end;
}

// Adds a 22-byte head that the size in Body leaves out. The bounds are in logical units: 0, 0,
// 1440, 720 at 1440 units per inch is one inch by half an inch.
std::string WmfWriter::Placeable(int left, int top, int right, int bottom,
                                 int units_per_inch) const {
  std::string head;
  Put32(head, 0x9AC6CDD7u);
  Put16(head, 0);
  for (int v : {left, top, right, bottom}) PutWord(head, v);
  Put16(head, static_cast<unsigned>(units_per_inch));
  Put32(head, 0);
  // XORs the ten words written so far, so it must run before the checksum itself is appended. The
  // casts stop bytes of 0x80 and above from being sign-extended into the high byte.
  unsigned checksum = 0;
  for (std::size_t i = 0; i < head.size(); i += 2) {
    checksum ^=
        static_cast<unsigned char>(head[i]) | (static_cast<unsigned char>(head[i + 1]) << 8);
  }
  Put16(head, checksum);
  return head + Body();
}

std::string WmfWriter::Plain() const {
  return Body();
}

namespace {

std::string Segment(std::uint8_t marker, std::string_view payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         std::string(payload);
}

// A Huffman table of one code, one bit long ("0"), for the one symbol.
std::string OneCodeTable(int table_class, std::uint8_t symbol) {
  std::string table(17, '\0');
  table[0] = static_cast<char>(table_class << 4);
  table[1] = 1;
  return table + static_cast<char>(symbol);
}

// Bits as scan data: padded with ones, a zero byte after each 0xFF.
class ScanBits {
 public:
  void Put(std::uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = (byte_ << 1) | ((bits >> i) & 1);
      if (++filled_ == 8) Flush();
    }
  }
  std::string Finish() {
    while (filled_ != 0) Put(1, 1);
    return std::move(out_);
  }

 private:
  void Flush() {
    out_ += static_cast<char>(byte_);
    if (byte_ == 0xFF) out_ += '\0';
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  std::uint32_t byte_ = 0;
  int filled_ = 0;
};

std::string Scan(int first, int last, const std::string& data) {
  const char header[] = {1, 1, 0, static_cast<char>(first), static_cast<char>(last), 0};
  return Segment(0xDA, std::string_view(header, sizeof header)) + data;
}

}  // namespace

std::string ScanHeavyJpeg(int size, bool dc_scan, int ac_scans) {
  const std::uint64_t blocks = static_cast<std::uint64_t>((size + 7) / 8) * ((size + 7) / 8);
  std::string frame = {8,
                       static_cast<char>(size >> 8),
                       static_cast<char>(size & 0xFF),
                       static_cast<char>(size >> 8),
                       static_cast<char>(size & 0xFF),
                       1,
                       1,
                       0x11,
                       0};
  std::string file = "\xFF\xD8" + Segment(0xDB, std::string(1, '\0') + std::string(64, '\1')) +
                     Segment(0xC2, frame) +
                     Segment(0xC4, OneCodeTable(0, 1) + OneCodeTable(1, 0xE0));
  if (dc_scan) {
    // Category 1 and its one bit, +1 and -1 by turns.
    ScanBits dc;
    for (std::uint64_t b = 0; b < blocks; ++b) dc.Put(b % 2 == 0 ? 0b01 : 0b00, 2);
    file += Scan(0, 0, dc.Finish());
  }
  // Each end-of-band run (symbol 0xE0, then 14 bits) covers 32767 blocks.
  ScanBits runs;
  for (std::uint64_t b = 0; b < blocks; b += 32767) runs.Put(0x3FFF, 15);
  const std::string ac = Scan(1, 63, runs.Finish());
  for (int i = 0; i < ac_scans; ++i) file += ac;
  return file + "\xFF\xD9";
}

}  // namespace tz::testing
