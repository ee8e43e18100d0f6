#include "hostile_metafiles.h"

#include <cstdint>

#include "picture_files.h"

namespace tz::testing {

namespace {

constexpr int META_SETROP2 = 0x0104, META_POLYPOLYGON = 0x0538, META_EXTTEXTOUT = 0x0A32;
constexpr int META_CREATEREGION = 0x06FF, META_SELECTCLIPREGION = 0x012C;
constexpr int META_STRETCHDIB = 0x0F43, META_CREATEPENINDIRECT = 0x02FA;
constexpr std::uint32_t SRCINVERT = 0x00660046;

void Word(std::string& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// 350 scans one unit high, two units apart, each of 1,000 rectangles one unit wide.
std::string RegionOfOnePixelRects() {
  std::string scans;
  constexpr int kScans = 350, kRects = 1000;
  for (int i = 0; i < kScans; ++i) {
    Word(scans, 2 * kRects);
    Word(scans, 2 * i);
    Word(scans, 2 * i + 1);
    for (int k = 0; k < kRects; ++k) {
      Word(scans, 2 * k);
      Word(scans, 2 * k + 1);
    }
    Word(scans, 2 * kRects);
  }
  std::string region;
  for (int w : {0, 6, 0, 0, 0, kScans, 2 * kRects, 0, 0, 2 * kRects, 2 * kScans}) {
    Word(region, w);
  }
  return region + scans;
}

HostileMetafile RegionClip() {
  WmfWriter w;
  w.Record(META_CREATEREGION, {}, RegionOfOnePixelRects()).Record(META_SELECTCLIPREGION, {0});
  w.CreateBrush(0x0000FF).SelectObject(1).Rectangle(0, 0, 2000, 700);
  return {"one region of 350,000 one-unit rectangles as the clip", w.Placeable(0, 0, 2000, 700, 96),
          1024, 358, true};
}

// 1,000,000 points in a 4-unit box, in polygons of 25,000, drawn with a pen 200 units wide.
HostileMetafile WidePenPolygons() {
  constexpr int kPolygons = 40, kPoints = 25000;
  std::string points;
  for (int i = 0; i < kPolygons * kPoints; ++i) {
    Word(points, i % 4);
    Word(points, (i / 4) % 4);
  }
  std::string counts;
  for (int i = 0; i < kPolygons; ++i) Word(counts, kPoints);
  WmfWriter w;
  w.Record(META_CREATEPENINDIRECT, {0, 200, 0, 0, 0}).SelectObject(0);
  w.Record(META_POLYPOLYGON, {kPolygons}, counts + points);
  return {"1,000,000 polygon points with a pen of 200", w.Placeable(0, 0, 100, 100, 96), 100, 100,
          false};
}

HostileMetafile LongTexts() {
  const std::string text(32000, 'W');
  WmfWriter w;
  for (int i = 0; i < 1000; ++i) w.Record(META_EXTTEXTOUT, {10, 10, 32000, 0}, text);
  return {"1,000 texts of 32,000 characters", w.Placeable(0, 0, 400, 300, 96), 400, 300, false};
}

HostileMetafile InvertedFrames() {
  WmfWriter w;
  const PixelGrid tiny{2, 2, {0xFFFFFF, 0, 0, 0xFFFFFF}};
  for (int i = 0; i < 1500; ++i) w.StretchDib(0, 0, 1024, 768, tiny, SRCINVERT);
  return {"1,500 inverting copies over the whole picture", w.Placeable(0, 0, 1024, 768, 96), 1024,
          768, false};
}

HostileMetafile LargeBitmapsShrunk() {
  const std::string blank = RleBmpFile(8, 4600, 4600, {0}, std::string("\0\1", 2)).substr(14);
  WmfWriter w;
  for (int i = 0; i < 50; ++i) {
    w.Record(META_STRETCHDIB, {0x0020, 0x00CC, 0, 4600, 4600, 0, 0, 10, 10, 0, 0}, blank);
  }
  return {"50 bitmaps of 4600 x 4600 onto 10 x 10", w.Placeable(0, 0, 10, 10, 96), 10, 10, false};
}

HostileMetafile XorStrips() {
  WmfWriter w;
  w.CreateNullPen().SelectObject(0).CreateBrush(0x00FF00).SelectObject(1);
  w.Record(META_SETROP2, {7});
  for (int i = 0; i < 1000; ++i) w.Rectangle(0, i, 1000, i + 1);
  return {"1,000 thin XOR strips", w.Placeable(0, 0, 1000, 1000, 96), 300, 300, true};
}

}  // namespace

std::vector<HostileMetafile> HostileMetafiles() {
  std::vector<HostileMetafile> all;
  all.push_back(RegionClip());
  all.push_back(WidePenPolygons());
  all.push_back(LongTexts());
  all.push_back(InvertedFrames());
  all.push_back(LargeBitmapsShrunk());
  all.push_back(XorStrips());
  return all;
}

}  // namespace tz::testing
