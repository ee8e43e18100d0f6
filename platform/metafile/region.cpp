/*
 * Keeps a set of pixels as rectangles in bands: those of one band share top and bottom, run from
 * left to right without touching, and the bands follow each other downwards. Union and Subtracted
 * build their results band by band through AddBand, which relies on being called from top to
 * bottom with sorted, separate spans. Intersected and Translated change the rectangles one by one,
 * in an order that stays valid, and Bounds draws on that order.
 */
#include "platform/metafile/region.h"

#include <algorithm>
#include <cmath>

namespace tz::metafile {

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Sorted spans joined where they overlap or meet.
Spans Merged(Spans spans) {
  std::sort(spans.begin(), spans.end());
  Spans out;
  for (const auto& span : spans) {
    // Ends are exclusive, so [0, 4) and [4, 9) meet and become [0, 9).
    if (!out.empty() && span.first <= out.back().second) {
      out.back().second = std::max(out.back().second, span.second);
    } else {
      out.push_back(span);
    }
  }
  return out;
}

// The parts of `spans` outside [left, right).
Spans Without(const Spans& spans, int left, int right) {
  Spans out;
  for (const auto& [l, r] : spans) {
    if (r <= left || l >= right) {
      out.emplace_back(l, r);
      continue;
    }
    // A span may leave two pieces: [0, 10) without [3, 5) gives [0, 3) and [5, 10).
    if (l < left) out.emplace_back(l, left);
    if (r > right) out.emplace_back(right, r);
  }
  return out;
}

// Every height at which the set of covering rectangles can change, sorted and without repeats;
// between two neighbours it stays the same.
std::vector<int> BandEdges(const std::vector<PixelRect>& rects) {
  std::vector<int> edges;
  edges.reserve(rects.size() * 2);
  for (const PixelRect& r : rects) {
    if (r.Empty()) continue;
    edges.push_back(r.top);
    edges.push_back(r.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

}  // namespace

// Where the two do not overlap, the result has its sides crossed or equal, so callers test it with
// Empty before keeping it.
PixelRect PixelRect::Intersected(const PixelRect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

Region::Region(const PixelRect& rect) {
  if (!rect.Empty()) rects_.push_back(rect);
}

// Estimates Union's work without doing it: the bands each rectangle spans, plus a term for
// sorting. Rows 0 to 10 and 5 to 15 give edges 0, 5, 10, 15, so two bands each, and 4 + 2 *
// log2(4) = 8.
std::uint64_t Region::UnionWork(const std::vector<PixelRect>& rects) {
  const std::vector<int> edges = BandEdges(rects);
  std::uint64_t work = 0;
  for (const PixelRect& r : rects) {
    if (r.Empty()) continue;
    const auto top = std::lower_bound(edges.begin(), edges.end(), r.top);
    const auto bottom = std::lower_bound(top, edges.end(), r.bottom);
    work += static_cast<std::uint64_t>(bottom - top);
  }
  const double n = static_cast<double>(rects.size());
  return work + static_cast<std::uint64_t>(n * std::log2(n + 2));
}

Region Region::Union(std::vector<PixelRect> rects) {
  std::erase_if(rects, [](const PixelRect& r) { return r.Empty(); });
  // Sorted by top, so that `next` moves only forwards while the bands go down.
  std::sort(rects.begin(), rects.end(),
            [](const PixelRect& a, const PixelRect& b) { return a.top < b.top; });
  const std::vector<int> edges = BandEdges(rects);
  Region out;
  std::vector<PixelRect> active;
  std::size_t next = 0;
  Spans spans;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int top = edges[i], bottom = edges[i + 1];
    std::erase_if(active, [top](const PixelRect& r) { return r.bottom <= top; });
    while (next < rects.size() && rects[next].top <= top) active.push_back(rects[next++]);
    // A gap between rectangles is a band that nothing covers.
    if (active.empty()) continue;
    spans.clear();
    for (const PixelRect& r : active) spans.emplace_back(r.left, r.right);
    out.AddBand(top, bottom, Merged(spans));
  }
  return out;
}

void Region::AddBand(int top, int bottom, const Spans& spans) {
  if (spans.empty() || bottom <= top) return;
  std::size_t last = rects_.size();
  while (last > 0 && rects_[last - 1].top == rects_.back().top) --last;
  // A band with the same spans, starting where the last one ends, only lengthens it: [0, 10) over
  // rows 0 to 5 and then 5 to 9 stays one rectangle.
  const bool joins = last < rects_.size() && rects_.back().bottom == top &&
                     rects_.size() - last == spans.size() &&
                     std::equal(spans.begin(), spans.end(), rects_.begin() + last,
                                [](const auto& span, const PixelRect& r) {
                                  return span.first == r.left && span.second == r.right;
                                });
  if (joins) {
    for (std::size_t i = last; i < rects_.size(); ++i) rects_[i].bottom = bottom;
    return;
  }
  for (const auto& [left, right] : spans) rects_.push_back({left, top, right, bottom});
}

Region Region::Intersected(const PixelRect& rect) const {
  Region out;
  for (const PixelRect& r : rects_) {
    // Rectangles of one band are cut to the same top and bottom, so they remain a band.
    const PixelRect cut = r.Intersected(rect);
    if (!cut.Empty()) out.rects_.push_back(cut);
  }
  return out;
}

Region Region::Subtracted(const PixelRect& rect) const {
  // Without needs left below right: with 8 and 3 it would turn [0, 10) into the overlapping [0, 8)
  // and [3, 10).
  if (rect.Empty()) return *this;
  Region out;
  Spans spans;
  for (std::size_t first = 0; first < rects_.size();) {
    const int top = rects_[first].top, bottom = rects_[first].bottom;
    spans.clear();
    std::size_t end = first;
    for (; end < rects_.size() && rects_[end].top == top; ++end) {
      spans.emplace_back(rects_[end].left, rects_[end].right);
    }
    first = end;
    // Splits the band into the rows above, beside and below the cut: rows 0 to 10 cut by 3 to 6
    // give 0 to 3, 3 to 6 and 6 to 10. If the cut misses the band, the clamps leave one part whole
    // and the others without rows, which AddBand drops.
    const int cut_top = std::clamp(rect.top, top, bottom);
    const int cut_bottom = std::clamp(rect.bottom, cut_top, bottom);
    out.AddBand(top, cut_top, spans);
    out.AddBand(cut_top, cut_bottom, Without(spans, rect.left, rect.right));
    out.AddBand(cut_bottom, bottom, spans);
  }
  return out;
}

Region Region::Translated(int dx, int dy) const {
  Region out = *this;
  for (PixelRect& r : out.rects_) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  return out;
}

PixelRect Region::Bounds() const {
  if (rects_.empty()) return {};
  // The first rectangle has the highest top and the last the lowest bottom, so only left and right
  // need the search.
  PixelRect bounds{rects_.front().left, rects_.front().top, rects_.front().right,
                   rects_.back().bottom};
  for (const PixelRect& r : rects_) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.right = std::max(bounds.right, r.right);
  }
  return bounds;
}

}  // namespace tz::metafile
