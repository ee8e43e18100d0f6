/*
 * Walks a metafile's records once, checking the bounds of each before keeping a view of its
 * parameters. ParseMetafile finds the header, behind the placeable one if present, and ReadRecords
 * then fills the record list. A placeable header supplies the frame; without one FrameFromWindow
 * derives it from the records, so it must run after them. The views point into the caller's bytes,
 * which have to outlive the Metafile.
 */
#include "platform/pictures/metafile.h"

#include <cstdlib>

#include "platform/pictures/bytes.h"

namespace tz::pictures {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPixelAt96Dpi = kTwipsPerInch / 96.0;

bool IsHeader(std::string_view bytes, std::size_t at) {
  if (!Fits(bytes, at, kHeaderSize)) return false;
  const std::uint16_t type = U16(bytes, at), words = U16(bytes, at + 2);
  const std::uint16_t version = U16(bytes, at + 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Reads the records from `at`; false when one reaches past the end of the data or when the
// data ends before the end record and before the size that the header declares.
bool ReadRecords(std::string_view bytes, std::size_t at, std::size_t declared_end,
                 std::vector<MetafileRecord>& records) {
  while (Fits(bytes, at, 6)) {
    // Sizes count 16-bit words; widening before the doubling keeps 0x80000000 words from wrapping
    // to 0 bytes.
    const std::uint64_t size = std::uint64_t{U32(bytes, at)} * 2;
    const std::uint16_t function = U16(bytes, at + 4);
    if (function == META_EOF) return true;
    // A size below 6 would wrap the subtraction in the view's length, and a size of 0 would never
    // advance the loop.
    if (size < 6 || !Fits(bytes, at, size) || records.size() >= kMaxMetafileRecords) return false;
    records.push_back({function, bytes.substr(at + 6, size - 6)});
    at += size;
  }
  return at >= declared_end;
}

// Parameters come y first. Until the loop ends, right and bottom hold the bare extent, since it
// may be recorded before the origin: left 100 with extent 960 gives right 1060 and 960 × 15 =
// 14400 twips.
void FrameFromWindow(Metafile& m) {
  bool origin = false, extent = false;
  for (const MetafileRecord& r : m.records) {
    if (r.function == META_SETWINDOWORG && !origin) {
      m.top = Param(r, 0), m.left = Param(r, 1), origin = true;
    } else if (r.function == META_SETWINDOWEXT && !extent) {
      m.bottom = Param(r, 0), m.right = Param(r, 1), extent = true;
    }
  }
  m.right += m.left;
  m.bottom += m.top;
  m.width_twips = std::abs(m.right - m.left) * kTwipsPerPixelAt96Dpi;
  m.height_twips = std::abs(m.bottom - m.top) * kTwipsPerPixelAt96Dpi;
}

}  // namespace

std::int16_t Param(const MetafileRecord& record, std::size_t word) {
  if (!Fits(record.params, word * 2, 2)) return 0;
  return S16(record.params, word * 2);
}

std::optional<Metafile> ParseMetafile(std::string_view bytes) {
  Metafile m;
  std::size_t header = 0;
  std::uint16_t inch = 0;
  if (Fits(bytes, 0, kPlaceableSize) && U32(bytes, 0) == kPlaceableKey) {
    m.placeable = true;
    m.left = S16(bytes, 6), m.top = S16(bytes, 8);
    m.right = S16(bytes, 10), m.bottom = S16(bytes, 12);
    inch = U16(bytes, 14);
    header = kPlaceableSize;
  }
  if (!IsHeader(bytes, header)) return std::nullopt;
  m.object_count = U16(bytes, header + 10);
  const std::size_t declared_end = header + std::size_t{U32(bytes, header + 6)} * 2;
  if (!ReadRecords(bytes, header + kHeaderSize, declared_end, m.records)) return std::nullopt;
  if (m.placeable) {
    if (inch == 0) return std::nullopt;
    // A box 1000 units wide at 500 an inch is 2880 twips; abs keeps a mirrored box's size
    // positive.
    m.width_twips = std::abs(m.right - m.left) * kTwipsPerInch / inch;
    m.height_twips = std::abs(m.bottom - m.top) * kTwipsPerInch / inch;
  } else {
    FrameFromWindow(m);
  }
  if (m.width_twips <= 0 || m.height_twips <= 0) return std::nullopt;
  return m;
}

}  // namespace tz::pictures
