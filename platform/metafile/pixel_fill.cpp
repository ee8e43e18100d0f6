/*
 * Turns polygons into horizontal runs of pixels by sweeping down the rows. Corners become whole
 * numbers first, so a row's centre, at y + 0.5, never falls on the end of an edge. FillSpans sorts
 * the edges by their upper ends and keeps those that cross the current row active; AddSpans then
 * pairs the row's crossings by the chosen rule, cuts them to the bounds and appends the spans.
 */
#include "platform/metafile/pixel_fill.h"

#include <algorithm>
#include <cmath>

namespace tz::metafile {

namespace {

struct Edge {
  double x0, y0, x1, y1;  // y0 < y1
  int direction;          // +1 downwards, -1 upwards
};

struct Crossing {
  double x;
  int direction;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

// Halves round upwards, below zero too: 2.5 gives 3 and -2.5 gives -2.
double Whole(double v) {
  return std::floor(std::clamp(v, -1e9, 1e9) + 0.5);
}

std::vector<Edge> EdgesOf(const std::vector<std::vector<Point>>& polygons) {
  std::vector<Edge> edges;
  for (const auto& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point& a = polygon[i];
      const Point& b = polygon[(i + 1) % polygon.size()];
      const double ax = Whole(a.x), ay = Whole(a.y), bx = Whole(b.x), by = Whole(b.y);
      // A level edge crosses no row's centre, and leaving it out keeps FillSpans from dividing by
      // zero.
      if (ay == by) continue;
      if (ay < by) {
        edges.push_back({ax, ay, bx, by, 1});
      } else {
        edges.push_back({bx, by, ax, ay, -1});
      }
    }
  }
  return edges;
}

// The first pixel whose centre lies at or right of x.
int FirstPixelFrom(double x) {
  return static_cast<int>(std::ceil(std::clamp(x, -1e9, 1e9) - 0.5));
}

void AddSpans(int y, std::vector<Crossing>& crossings, bool winding, const PixelRect& bounds,
              std::vector<PixelSpan>& out) {
  std::sort(crossings.begin(), crossings.end());
  int inside = 0;
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
    // For two nested squares drawn in the same direction both rules count 1, 2, 1: odd-even leaves
    // the middle empty, winding fills it.
    inside += winding ? crossings[i].direction : 1;
    const bool filled = winding ? inside != 0 : inside % 2 == 1;
    if (!filled) continue;
    const int left = std::max(FirstPixelFrom(crossings[i].x), bounds.left);
    const int right = std::min(FirstPixelFrom(crossings[i + 1].x), bounds.right);
    if (left >= right) continue;
    // Spans that touch or overlap in a row become one, so no pixel is listed twice.
    if (!out.empty() && out.back().y == y && out.back().right >= left) {
      out.back().right = std::max(out.back().right, right);
    } else {
      out.push_back({y, left, right});
    }
  }
}

}  // namespace

std::vector<PixelSpan> FillSpans(const std::vector<std::vector<Point>>& polygons, bool winding,
                                 const PixelRect& bounds) {
  std::vector<Edge> edges = EdgesOf(polygons);
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<PixelSpan> out;
  if (edges.empty() || bounds.Empty()) return out;
  double bottom = edges.front().y1;
  for (const Edge& e : edges) bottom = std::max(bottom, e.y1);
  const int first = std::max(FirstPixelFrom(edges.front().y0), bounds.top);
  const int last = std::min(FirstPixelFrom(bottom), bounds.bottom);
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::size_t next = 0;
  for (int y = first; y < last; ++y) {
    const double centre = y + 0.5;
    while (next < edges.size() && edges[next].y0 <= centre) active.push_back(&edges[next++]);
    std::erase_if(active, [centre](const Edge* e) { return e->y1 <= centre; });
    crossings.clear();
    for (const Edge* e : active) {
      if (e->y0 > centre) continue;
      // An edge from (0, 0) to (4, 2) crosses row 0 at t = 0.25, x = 1, and row 1 at t = 0.75, x =
      // 3.
      const double t = (centre - e->y0) / (e->y1 - e->y0);
      crossings.push_back({e->x0 + t * (e->x1 - e->x0), e->direction});
    }
    AddSpans(y, crossings, winding, bounds, out);
  }
  return out;
}

}  // namespace tz::metafile
