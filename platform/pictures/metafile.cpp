/*
 * Turns WMF bytes into a checked list of records with a frame and a size in twips, and first cuts
 * a file down to the bytes worth playing. ReadPlayableMetafile walks the source twice, to measure
 * and then to copy; ParseMetafile splits such a copy into records. The two walks apply the same
 * limits, so ReadRecords and WalkPlayableRecords must change together. Parsed records are views,
 * so the bytes must outlive the Metafile.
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

// The 9 words are the 18 bytes of kHeaderSize, which is why the records can be taken to start
// right behind the header.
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
    // Sizes count 16-bit words. Widened before doubling, since 0x80000000 words would wrap to 0 in
    // 32 bits.
    const std::uint64_t size = std::uint64_t{U32(bytes, at)} * 2;
    const std::uint16_t function = U16(bytes, at + 4);
    if (function == META_EOF) return true;
    // A size under 6 would make `size - 6` wrap below.
    if (size < 6 || !Fits(bytes, at, size) || records.size() >= kMaxMetafileRecords) return false;
    records.push_back({function, bytes.substr(at + 6, size - 6)});
    at += size;
  }
  return at >= declared_end;
}

// Both records give y before x. With origin (10, 20) and extent (200, 100), right becomes 210,
// bottom 120, and the width 200 * 15 = 3000 twips. Without an extent the size stays 0, which
// ParseMetafile refuses.
void FrameFromWindow(Metafile& m) {
  bool origin = false, extent = false;
  for (const MetafileRecord& r : m.records) {
    if (r.function == META_SETWINDOWORG && !origin) {
      m.top = Param(r, 0), m.left = Param(r, 1), origin = true;
    } else if (r.function == META_SETWINDOWEXT && !extent) {
      m.bottom = Param(r, 0), m.right = Param(r, 1), extent = true;
    }
  }
  // Until here right and bottom hold the bare extent, as the origin may come after it in the
  // records.
  m.right += m.left;
  m.bottom += m.top;
  m.width_twips = std::abs(m.right - m.left) * kTwipsPerPixelAt96Dpi;
  m.height_twips = std::abs(m.bottom - m.top) * kTwipsPerPixelAt96Dpi;
}

// Walks the records of the metafile in `file` from `at` as ReadRecords does, calling
// `keep(offset, size)` for each record but the escapes, and the end record; false where
// ReadRecords would refuse them or `keep` does.
template <class Keep>
bool WalkPlayableRecords(PictureSource& file, std::uint64_t at, std::uint64_t declared_end,
                         Keep keep) {
  std::size_t records = 0;
  while (at + 6 <= file.Size()) {
    const std::optional<std::string_view> head = file.At(at, 6);
    if (!head) return false;
    const std::uint64_t size = std::uint64_t{U32(*head, 0)} * 2;
    // Both fields are copied out of `head` before `keep` runs, because its reads may replace the
    // window that `head` points into.
    const std::uint16_t function = U16(*head, 4);
    if (function == META_EOF) return keep(at, 6);
    // Skipped escapes count towards the limit too, as they do in ReadRecords.
    if (size < 6 || size > file.Size() - at || records++ >= kMaxMetafileRecords) return false;
    if (function != META_ESCAPE && !keep(at, size)) return false;
    at += size;
  }
  return at >= declared_end;
}

// From may return less than asked, when the window ends early, so the pieces are joined until
// `size` bytes are in.
bool AppendFrom(PictureSource& file, std::uint64_t at, std::uint64_t size, std::string& out) {
  for (std::uint64_t got = 0; got < size;) {
    const std::string_view piece = file.From(at + got, static_cast<std::size_t>(size - got));
    if (piece.empty()) return false;
    out.append(piece);
    got += piece.size();
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadPlayableMetafile(PictureSource& file, Reservation& memory) {
  const std::optional<std::string_view> key = file.At(0, 4);
  const std::size_t header = key && U32(*key, 0) == kPlaceableKey ? kPlaceableSize : 0;
  const std::optional<std::string_view> head = file.At(0, header + kHeaderSize);
  if (!head || !IsHeader(*head, header)) return std::nullopt;
  // Copied at once: the view lasts only until the next read from `file`.
  std::string bytes(*head);
  const std::uint64_t declared_end = header + std::uint64_t{U32(bytes, header + 6)} * 2;
  const std::uint64_t first = header + kHeaderSize;
  // What is kept is measured first, then charged and read.
  std::uint64_t kept = bytes.size();
  auto measure = [&kept](std::uint64_t, std::uint64_t size) {
    kept += size;
    return true;
  };
  auto read = [&file, &bytes](std::uint64_t at, std::uint64_t size) {
    return AppendFrom(file, at, size, bytes);
  };
  if (!WalkPlayableRecords(file, first, declared_end, measure) ||
      kept > std::uint64_t{0xFFFFFFFF} * 2 || !memory.Resize(kept)) {
    return std::nullopt;
  }
  bytes.reserve(static_cast<std::size_t>(kept));
  if (!WalkPlayableRecords(file, first, declared_end, read)) return std::nullopt;
  // The header's size in words, from its start, as the bytes kept.
  const auto words = static_cast<std::uint32_t>((bytes.size() - header) / 2);
  // Stored low byte first. An 18-byte header, one 8-byte record and the end record make 32 bytes,
  // so 16 words. With the old size, a file without an end record would seem truncated to
  // ParseMetafile once its escapes are gone.
  for (int i = 0; i < 4; ++i) bytes[header + 6 + i] = static_cast<char>(words >> (8 * i));
  return bytes;
}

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
    // Tested before the divisions below. A box 2540 units wide at 1270 per inch gives 2540 * 1440
    // / 1270 = 2880 twips.
    if (inch == 0) return std::nullopt;
    m.width_twips = std::abs(m.right - m.left) * kTwipsPerInch / inch;
    m.height_twips = std::abs(m.bottom - m.top) * kTwipsPerInch / inch;
  } else {
    FrameFromWindow(m);
  }
  if (m.width_twips <= 0 || m.height_twips <= 0) return std::nullopt;
  return m;
}

}  // namespace tz::pictures
