/*
 * Combines colour words bit by bit, fits a logical window to an image, and cuts a bitmap copy to
 * the pixels that exist. Rop3OfRop2 turns a binary operation into a code for Rop3, and
 * RopMixer::Learn runs Rop3 twice per new colour pair so that Mix need not. ClipBlit applies
 * ClipSpan to each axis on its own and joins the results.
 */
#include "platform/pictures/raster_ops.h"

#include <algorithm>
#include <cmath>

namespace tz::pictures {

std::uint32_t Rop3(std::uint8_t code, std::uint32_t pattern, std::uint32_t source,
                   std::uint32_t destination) {
  // Bit i of the code stands for one combination of input bits. Code 0xCC has bits 2, 3, 6 and 7
  // set, the four where the source bit is 1, and so yields the source.
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (((code >> i) & 1) == 0) continue;
    const std::uint32_t p = (0xF0 >> i) & 1 ? pattern : ~pattern;
    const std::uint32_t s = (0xCC >> i) & 1 ? source : ~source;
    const std::uint32_t d = (0xAA >> i) & 1 ? destination : ~destination;
    result |= p & s & d;
  }
  return result;
}

std::uint8_t Rop3OfRop2(int rop2) {
  // The operation's number less 1 is itself a four-bit truth table indexed by pattern * 2 +
  // destination: 13 gives 12, binary 1100, set where the pattern is 1, hence code 0xF0.
  const int table = std::clamp(rop2, 1, 16) - 1;
  std::uint8_t code = 0;
  for (int i = 0; i < 8; ++i) {
    const int pattern = (0xF0 >> i) & 1, destination = (0xAA >> i) & 1;
    if ((table >> (pattern * 2 + destination)) & 1) code |= static_cast<std::uint8_t>(1 << i);
  }
  return code;
}

void RopMixer::Learn(std::uint32_t pattern, std::uint32_t source) {
  known_ = true;
  pattern_ = pattern;
  source_ = source;
  // No result bit depends on its neighbours, so the answers for an all-ones and an all-zeros
  // destination settle it for any other.
  where_set_ = Rop3(code_, pattern, source, 0xFFFFFFFFu);
  where_clear_ = Rop3(code_, pattern, source, 0);
}

WindowMapping MapWindow(double origin_x, double origin_y, double extent_x, double extent_y,
                        bool isotropic, int width, int height) {
  const double wx = extent_x != 0 ? extent_x : 1;
  const double wy = extent_y != 0 ? extent_y : 1;
  double sx = width / wx, sy = height / wy;
  // A window of 200 × 100 on 400 × 400 pixels gives scales 2 and 4, and both become 2; copysign
  // keeps the direction of a flipped axis.
  if (isotropic) {
    const double m = std::min(std::abs(sx), std::abs(sy));
    sx = std::copysign(m, sx);
    sy = std::copysign(m, sy);
  }
  return {sx, sy, -origin_x * sx, -origin_y * sy};
}

namespace {

// One direction of ClipBlit: the source span [at, at + |length|) cut to [0, size), and the
// destination span cut by the same fractions; the far end of a mirrored source lands at the
// destination's start.
struct Span {
  double at, length;
};

std::optional<std::pair<Span, Span>> ClipSpan(Span source, Span destination, int size) {
  const double length = std::abs(source.length);
  if (length <= 0) return std::nullopt;
  const double begin = std::max(source.at, 0.0);
  const double end = std::min(source.at + length, static_cast<double>(size));
  if (end <= begin) return std::nullopt;
  // Source -10 with length 40 in a bitmap of 20 loses a quarter at both ends, so destination 0
  // with length 80 becomes 20 with length 40.
  double cut_start = (begin - source.at) / length, cut_end = (source.at + length - end) / length;
  if (source.length < 0) std::swap(cut_start, cut_end);
  const Span cut_source{begin, std::copysign(end - begin, source.length)};
  const Span cut_destination{destination.at + cut_start * destination.length,
                             destination.length * (1 - cut_start - cut_end)};
  return std::pair{cut_source, cut_destination};
}

}  // namespace

std::optional<BlitPart> ClipBlit(BlitRect source, BlitRect destination, int bitmap_width,
                                 int bitmap_height) {
  const auto across =
      ClipSpan({source.x, source.width}, {destination.x, destination.width}, bitmap_width);
  const auto down =
      ClipSpan({source.y, source.height}, {destination.y, destination.height}, bitmap_height);
  if (!across || !down) return std::nullopt;
  BlitPart part;
  // Floor and ceil take in pixels touched in part: a span at 0.5 with length 2 covers pixels 0 to
  // 2, a width of 3.
  part.x = static_cast<int>(std::floor(across->first.at));
  part.y = static_cast<int>(std::floor(down->first.at));
  part.width =
      static_cast<int>(std::ceil(across->first.at + std::abs(across->first.length))) - part.x;
  part.height = static_cast<int>(std::ceil(down->first.at + std::abs(down->first.length))) - part.y;
  part.mirror_x = source.width < 0;
  part.mirror_y = source.height < 0;
  part.destination = {across->second.at, down->second.at, across->second.length,
                      down->second.length};
  return part;
}

}  // namespace tz::pictures
