#include "platform/pictures/jpeg_scans.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/pictures/bytes.h"

namespace tz::pictures {

namespace {

struct Component {
  int id = 0;
  int h = 1;
  int v = 1;
};

struct Frame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<Component> components;
  int max_h = 1;
  int max_v = 1;
};

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a
             ? std::numeric_limits<std::uint64_t>::max()
             : a * b;
}

// The blocks of a component, as libjpeg counts its width and height in blocks.
std::uint64_t Blocks(const Frame& frame, const Component& c) {
  const std::uint64_t across = 8 * static_cast<std::uint64_t>(frame.max_h);
  const std::uint64_t down = 8 * static_cast<std::uint64_t>(frame.max_v);
  const std::uint64_t width = (std::uint64_t{frame.width} * c.h + across - 1) / across;
  const std::uint64_t height = (std::uint64_t{frame.height} * c.v + down - 1) / down;
  return width * height;
}

std::uint16_t BigEndian16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((U8(bytes, offset) << 8) | U8(bytes, offset + 1));
}

bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Frame ReadFrame(std::string_view header) {
  Frame frame;
  if (!Fits(header, 0, 6)) return frame;
  frame.height = BigEndian16(header, 1);
  frame.width = BigEndian16(header, 3);
  const std::size_t count = U8(header, 5);
  for (std::size_t i = 0; i < count && Fits(header, 6 + 3 * i, 3); ++i) {
    const std::uint8_t sampling = U8(header, 6 + 3 * i + 1);
    // libjpeg refuses factors outside 1 to 4; 1 keeps the count finite until it does.
    const auto factor = [](int f) { return f >= 1 && f <= 4 ? f : 1; };
    Component c{U8(header, 6 + 3 * i), factor(sampling >> 4), factor(sampling & 15)};
    frame.max_h = std::max(frame.max_h, c.h);
    frame.max_v = std::max(frame.max_v, c.v);
    frame.components.push_back(c);
  }
  return frame;
}

// The blocks a scan header's components hold.
std::uint64_t ScanBlocks(const Frame& frame, std::string_view header) {
  if (!Fits(header, 0, 1)) return 0;
  std::uint64_t blocks = 0;
  const std::size_t count = U8(header, 0);
  for (std::size_t i = 0; i < count && Fits(header, 1 + 2 * i, 2); ++i) {
    const int id = U8(header, 1 + 2 * i);
    for (const Component& c : frame.components) {
      if (c.id == id) blocks += Blocks(frame, c);
    }
  }
  return blocks;
}

// The file's markers one after another, from just after the start-of-image marker.
class MarkerReader {
 public:
  explicit MarkerReader(PictureSource& file) : file_(file) {}

  // The next marker's code, past any bytes before it that are no marker; empty at the end.
  std::optional<std::uint8_t> Next() {
    for (;;) {
      if (!SkipTo0xFF()) return std::nullopt;
      std::optional<std::uint8_t> code;
      while ((code = Byte()) && *code == 0xFF) {
      }
      if (!code) return std::nullopt;
      if (*code != 0x00) return code;
    }
  }

  // The payload of the marker segment that follows; empty when it is cut.
  std::optional<std::string_view> Segment() {
    const auto length = file_.At(at_, 2);
    if (!length) return std::nullopt;
    const std::size_t size = BigEndian16(*length, 0);
    if (size < 2) return std::nullopt;
    const auto payload = file_.At(at_ + 2, size - 2);
    at_ += size;
    return payload;
  }

  // Goes past the data of a scan: to its next marker that is no restart marker.
  void SkipScanData() {
    for (;;) {
      if (!SkipTo0xFF()) return;
      std::optional<std::uint8_t> code;
      while ((code = Byte()) && *code == 0xFF) {
      }
      if (!code) return;
      if (*code != 0x00 && (*code < 0xD0 || *code > 0xD7)) {
        at_ -= 2;  // back onto the 0xFF before the code, for Next
        return;
      }
    }
  }

 private:
  std::optional<std::uint8_t> Byte() {
    const auto byte = file_.At(at_, 1);
    if (!byte) return std::nullopt;
    ++at_;
    return U8(*byte, 0);
  }

  // Moves past the next 0xFF byte; false at the end of the file.
  bool SkipTo0xFF() {
    for (;;) {
      const std::string_view piece = file_.From(at_);
      if (piece.empty()) return false;
      const void* found = std::memchr(piece.data(), 0xFF, piece.size());
      if (found == nullptr) {
        at_ += piece.size();
        continue;
      }
      at_ += static_cast<std::size_t>(static_cast<const char*>(found) - piece.data()) + 1;
      return true;
    }
  }

  PictureSource& file_;
  std::uint64_t at_ = 2;
};

}  // namespace

std::optional<JpegScanPlan> ReadJpegScanPlan(PictureSource& file) {
  MarkerReader markers(file);
  std::optional<Frame> frame;
  JpegScanPlan plan;
  while (const std::optional<std::uint8_t> code = markers.Next()) {
    if (*code == 0xD9) break;                                         // the end of the image
    if (*code == 0x01 || (*code >= 0xD0 && *code <= 0xD8)) continue;  // no segment
    const std::optional<std::string_view> segment = markers.Segment();
    if (!segment) break;
    if (IsFrameHeader(*code) && !frame) {
      frame = ReadFrame(*segment);
      for (const Component& c : frame->components) {
        plan.output_blocks = SaturatingAdd(plan.output_blocks, Blocks(*frame, c));
      }
    } else if (*code == 0xDA) {
      if (!frame) return std::nullopt;
      plan.scan_blocks = SaturatingAdd(plan.scan_blocks, ScanBlocks(*frame, *segment));
      ++plan.scans;
      markers.SkipScanData();
    }
  }
  if (!frame) return std::nullopt;
  return plan;
}

std::uint64_t ScanPlanWork(const JpegScanPlan& plan) {
  return SaturatingAdd(SaturatingMultiply(plan.scan_blocks, kScanBlockWork),
                       SaturatingMultiply(plan.output_blocks, kOutputBlockWork));
}

}  // namespace tz::pictures
