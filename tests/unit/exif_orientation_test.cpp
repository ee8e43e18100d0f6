// The Exif orientation read from a JPEG's segments, on good and hostile blocks, and a bitmap
// turned to each of the eight orientations.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "platform/pictures/orientation.h"

namespace tz::testing {
namespace {

using pictures::ExifOrientation;

// The segments before a JPEG's image data; what follows them is never read.
const std::string kJpegStart = std::string("\xFF\xD8", 2);
const std::string kImageData = std::string("\xFF\xDA\x00\x02", 4);

std::string Segment(char marker, std::string_view payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', marker, static_cast<char>(length >> 8), static_cast<char>(length)} +
         std::string(payload);
}

std::string Jpeg(std::initializer_list<std::string> segments) {
  std::string file = kJpegStart;
  for (const auto& s : segments) file += s;
  return file + kImageData;
}

// The Exif block of ExifBlock(orientation) with `bytes` written over it at `offset` (counted
// from the TIFF header, after "Exif\0\0").
std::string Patched(int orientation, std::size_t offset, std::string_view bytes,
                    bool big_endian = false) {
  std::string block = ExifBlock(orientation, big_endian);
  block.replace(6 + offset, bytes.size(), bytes);
  return block;
}

TEST(ExifOrientationTest, ReadFromTheFirstExifSegmentAndOneWhenMissingOrDamaged) {
  using namespace std::string_literals;
  const std::string jfif = Segment('\xE0', "JFIF\0\1\1\0\0\1\0\1\0\0"s);
  const struct {
    const char* name;
    std::string file;
    int orientation;
  } cases[] = {
      {"little-endian", Jpeg({Segment('\xE1', ExifBlock(6))}), 6},
      {"big-endian", Jpeg({Segment('\xE1', ExifBlock(8, true))}), 8},
      {"after a JFIF segment and an XMP one",
       Jpeg({jfif, Segment('\xE1', "http://ns.adobe.com/xap/1.0/\0<x/>"s),
             Segment('\xE1', ExifBlock(3))}),
       3},
      {"the first of two", Jpeg({Segment('\xE1', ExifBlock(5)), Segment('\xE1', ExifBlock(7))}), 5},
      {"fill bytes before a marker", kJpegStart + "\xFF\xFF"s + Segment('\xE1', ExifBlock(2)), 2},
      {"the orientation after other entries",
       Jpeg({Segment('\xE1',
                     "Exif\0\0II*\0\x08\0\0\0\x02\0"
                     "\x0F\x01\x02\0\x04\0\0\0Sony"  // the maker, in the entry
                     "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                     "\0\0\0\0"s)}),
       6},
      {"no Exif segment", Jpeg({jfif}), 1},
      {"nothing but the start marker", kJpegStart, 1},
      {"Exif after the image data", kJpegStart + kImageData + Segment('\xE1', ExifBlock(6)), 1},
      {"a value of 0", Jpeg({Segment('\xE1', ExifBlock(0))}), 1},
      {"a value of 9", Jpeg({Segment('\xE1', ExifBlock(9))}), 1},
      {"a value of 0xFFFF", Jpeg({Segment('\xE1', Patched(6, 18, "\xFF\xFF"))}), 1},
      // The number as a LONG or an SLONG, as some cameras store it, read at its full width.
      {"a LONG", Jpeg({Segment('\xE1', Patched(6, 12, "\x04\0"s))}), 6},
      {"an SLONG", Jpeg({Segment('\xE1', Patched(6, 12, "\x09\0"s))}), 6},
      {"a big-endian SLONG",
       Jpeg({Segment('\xE1', Patched(0, 12, "\0\x09\0\0\0\x01\0\0\0\x06"s, true))}), 6},
      {"a LONG whose high half is not 0",
       Jpeg({Segment('\xE1', Patched(6, 12, "\x04\0\x01\0\0\0\x06\0\x01\0"s))}), 1},
      {"a negative SLONG",
       Jpeg({Segment('\xE1', Patched(6, 12, "\x09\0\x01\0\0\0\xFA\xFF\xFF\xFF"s))}), 1},
      {"an ASCII in place of a number", Jpeg({Segment('\xE1', Patched(6, 12, "\x02\0"s))}), 1},
      {"a count of 0", Jpeg({Segment('\xE1', Patched(6, 14, "\0\0\0\0"s))}), 1},
      {"neither byte order", Jpeg({Segment('\xE1', Patched(6, 0, "IM"))}), 1},
      {"not 42 after the byte order", Jpeg({Segment('\xE1', Patched(6, 2, "\x2B\0"s))}), 1},
      {"a directory beyond the block", Jpeg({Segment('\xE1', Patched(6, 4, "\x00\x01\0\0"s))}), 1},
      {"a directory at 0xFFFFFFFF", Jpeg({Segment('\xE1', Patched(6, 4, "\xFF\xFF\xFF\xFF"))}), 1},
      {"more entries than the block holds", Jpeg({Segment('\xE1', Patched(6, 8, "\xFF\xFF"))}), 6},
      {"65535 entries, the orientation not among those there",
       Jpeg({Segment('\xE1', Patched(6, 8, "\xFF\xFF").substr(0, 6 + 10))}), 1},
      {"a segment longer than the file", kJpegStart + "\xFF\xE1\x7F\xFF"s + ExifBlock(6), 1},
      {"a segment length of 1", kJpegStart + "\xFF\xE1\x00\x01"s + ExifBlock(6), 1},
      {"a segment too short for the TIFF header", Jpeg({Segment('\xE1', "Exif\0\0II*\0"s)}), 1},
      {"no marker after a segment",
       kJpegStart + Segment('\xE0', "x") + "junk" + Segment('\xE1', ExifBlock(6)), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExifOrientation(c.file), c.orientation) << c.name;
  }
}

// Every file cut short of a good one, and every byte of it damaged, is read within its bounds
// (the sanitizer build watches) and gives the orientation or 1.
TEST(ExifOrientationTest, EveryPrefixAndEveryDamagedByteStaysInBounds) {
  for (const bool big_endian : {false, true}) {
    const std::string file = Jpeg({Segment('\xE1', ExifBlock(6, big_endian))});
    for (std::size_t size = 0; size <= file.size(); ++size) {
      const int o = ExifOrientation(std::string_view(file).substr(0, size));
      EXPECT_TRUE(o == 1 || o == 6) << size << " bytes: " << o;
    }
    for (std::size_t at = 0; at < file.size(); ++at) {
      for (const char value : {'\0', '\x7F', '\xFF'}) {
        std::string damaged = file;
        damaged[at] = value;
        const int o = ExifOrientation(damaged);
        EXPECT_TRUE(o >= 1 && o <= 8) << "byte " << at << ": " << o;
      }
    }
  }
}

// A 3 × 2 bitmap, its pixels numbered 1 to 6 row by row, turned to each orientation.
TEST(OrientedTest, EachOrientationTurnsTheStoredRowsAsCamerasMeanIt) {
  const pictures::Raster stored{3, 2, {1, 2, 3, 4, 5, 6}};
  const struct {
    int orientation;
    int width, height;
    std::vector<std::uint32_t> shown;
  } cases[] = {
      {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}},  // mirrored left to right
      {3, 3, 2, {6, 5, 4, 3, 2, 1}},                                 // half round
      {4, 3, 2, {4, 5, 6, 1, 2, 3}},                                 // upside down
      {5, 2, 3, {1, 4, 2, 5, 3, 6}},  // along the diagonal from the top left
      {6, 2, 3, {4, 1, 5, 2, 6, 3}},  // a quarter clockwise
      {7, 2, 3, {6, 3, 5, 2, 4, 1}},  // along the other diagonal
      {8, 2, 3, {3, 6, 2, 5, 1, 4}},  // a quarter anticlockwise
  };
  for (const auto& c : cases) {
    const pictures::Raster shown = pictures::Oriented(stored, c.orientation);
    EXPECT_EQ(shown.width, c.width) << c.orientation;
    EXPECT_EQ(shown.height, c.height) << c.orientation;
    EXPECT_EQ(shown.pixels, c.shown) << c.orientation;
    EXPECT_EQ(pictures::SwapsSides(c.orientation), c.width != stored.width) << c.orientation;
  }
}

}  // namespace
}  // namespace tz::testing
