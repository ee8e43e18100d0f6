// A set of image pixels as rectangles in bands: each band a run of rows [top, bottom) holding
// sorted, disjoint spans [left, right), the bands sorted from the top and not overlapping. It is
// the device context's clip, built without a toolkit so that its cost can be known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tz::metafile {

// Pixels [left, right) × [top, bottom).
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  std::uint64_t Area() const {
    return Empty() ? 0 : std::uint64_t(right - left) * std::uint64_t(bottom - top);
  }
  PixelRect Intersected(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

class Region {
 public:
  Region() = default;
  explicit Region(const PixelRect& rect);

  // The union of `rects` in any order, overlapping or not.
  static Region Union(std::vector<PixelRect> rects);
  // The work of Union(rects): the band-rows each rectangle takes part in, plus sorting them.
  static std::uint64_t UnionWork(const std::vector<PixelRect>& rects);

  Region Intersected(const PixelRect& rect) const;
  Region Subtracted(const PixelRect& rect) const;
  Region Translated(int dx, int dy) const;

  bool Empty() const { return rects_.empty(); }
  // In bands from the top, each band's from the left.
  const std::vector<PixelRect>& Rects() const { return rects_; }
  PixelRect Bounds() const;
  // The memory the region holds.
  std::size_t Bytes() const { return sizeof(Region) + rects_.capacity() * sizeof(PixelRect); }

 private:
  // Appends a band's spans, joined to the band above when that has the same spans and meets it.
  void AddBand(int top, int bottom, const std::vector<std::pair<int, int>>& spans);

  std::vector<PixelRect> rects_;
};

}  // namespace tz::metafile
