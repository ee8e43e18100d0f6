// Picture files that the tests write themselves: bitmaps of every depth and layout, RLE data,
// JPEGs, and metafiles built record by record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tz::testing {

// Pixels to write: 0xRRGGBB, rows from the top.
struct PixelGrid {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// `colours` laid out diagonally: pixel (x, y) has colour (x + 2y) mod n.
PixelGrid Pattern(int width, int height, std::initializer_list<std::uint32_t> colours);

struct BmpLayout {
  int bits = 24;
  bool top_down = false;
  // 12 (OS/2 1.x), 40, 108 or 124.
  int header = 40;
  // BI_BITFIELDS with these red, green and blue masks (16 and 32 bits); none: the defaults.
  std::vector<std::uint32_t> masks = {};
};

// A .bmp file of `pixels`; up to 8 bits a colour table of the distinct colours in order.
std::string BmpFile(const PixelGrid& pixels, const BmpLayout& layout);
// A .bmp file with RLE data (bits 8: RLE8, 4: RLE4) as given, over `palette` (0xRRGGBB).
std::string RleBmpFile(int bits, int width, int height, const std::vector<std::uint32_t>& palette,
                       std::string_view data);
// Its file and info headers and colour table alone, for `data_size` bytes of data to follow.
std::string RleBmpHeaders(int bits, int width, int height,
                          const std::vector<std::uint32_t>& palette, std::size_t data_size);
// A packed bitmap (header, colour table, bits) as metafiles hold it: 24 bits, bottom-up.
std::string PackedDib(const PixelGrid& pixels);

struct JpegOptions {
  bool progressive = false;
  bool grey = false;
  int quality = 95;
  // A restart marker after every this many rows of blocks; 0 for none.
  int restart_rows = 0;
  // Arithmetic coding in place of Huffman coding.
  bool arithmetic = false;
};
// Empty where the tests were built without libjpeg (see pictures::JpegDecoding).
std::string JpegFile(const PixelGrid& pixels, const JpegOptions& options);
// A JPEG of one colour, quickly made however large.
std::string PlainJpegFile(int width, int height, std::uint32_t rgb, const JpegOptions& options);
// A grey progressive JPEG of `size` × `size` pixels written scan by scan, as an attack on its
// decoder would: a DC scan giving every block a DC value (`dc_scan`), then `ac_scans` scans of
// the band 1 to 63 that are nothing but end-of-band runs, each over every block.
std::string ScanHeavyJpeg(int size, bool dc_scan, int ac_scans);

// An Exif block as an APP1 segment carries it ("Exif", two NULs, a TIFF block) whose first
// directory holds only the orientation, in little- or big-endian order.
std::string ExifBlock(int orientation, bool big_endian = false);
// `jpeg` with an APP1 segment of `payload` right after its start-of-image marker.
std::string WithApp1(std::string_view jpeg, std::string_view payload);

// A metafile built record by record; Placeable or Plain gives the file.
class WmfWriter {
 public:
  // One record: its function, its parameter words, and bytes after them (padded to a word).
  WmfWriter& Record(std::uint16_t function, std::initializer_list<int> words,
                    std::string_view tail = {});
  WmfWriter& SetWindowOrg(int x, int y);
  WmfWriter& SetWindowExt(int x, int y);
  // Each object takes the next place of the object table, from 0.
  WmfWriter& CreateBrush(std::uint32_t rgb);
  WmfWriter& CreateNullPen();
  WmfWriter& CreatePen(int width, std::uint32_t rgb);
  // A font of `height` logical units (negative: the em) in `charset`, its face in the
  // character set's bytes.
  WmfWriter& CreateFont(int height, int charset, std::string_view face);
  WmfWriter& SelectObject(int index);
  WmfWriter& SetTextColor(std::uint32_t rgb);
  WmfWriter& SetBkMode(int mode);
  WmfWriter& Ellipse(int left, int top, int right, int bottom);
  WmfWriter& Rectangle(int left, int top, int right, int bottom);
  WmfWriter& Polygon(std::initializer_list<std::pair<int, int>> points);
  // The whole of `dib` stretched over the destination with a raster operation.
  static constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCAND = 0x008800C6, SRCPAINT = 0x00EE0086;
  WmfWriter& StretchDib(int x, int y, int width, int height, const PixelGrid& dib,
                        std::uint32_t rop = SRCCOPY);
  WmfWriter& TextOut(int x, int y, std::string_view bytes);
  // Text with the distance from each byte's cell to the next (none: the font's own spacing).
  WmfWriter& ExtTextOut(int x, int y, std::string_view bytes, std::initializer_list<int> dx,
                        int options = 0);

  std::string Placeable(int left, int top, int right, int bottom, int units_per_inch) const;
  std::string Plain() const;

 private:
  std::string Body() const;
  std::string records_;
  int objects_ = 0;
  std::uint32_t largest_ = 3;
};

}  // namespace tz::testing
