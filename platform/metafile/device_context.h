// The device context a metafile is played in, free of any toolkit: the object table, the
// current and the saved states, the mapping of logical units onto the image, the clip, and the
// account of the work and memory the playing takes. The records that change only this state
// are played here; a player draws the others with what it reads here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/metafile/gdi.h"
#include "platform/metafile/play_account.h"
#include "platform/metafile/region.h"
#include "platform/pictures/charset_text.h"
#include "platform/pictures/metafile.h"
#include "platform/pictures/raster.h"
#include "platform/pictures/raster_ops.h"
#include "platform/text.h"

namespace tz::metafile {

// The deepest the saved states go; a save beyond it fails, as a full device context's would.
constexpr std::size_t kMaxSavedStates = 1024;

// Colours are opaque 0xFFRRGGBB words.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct Point {
  double x = 0, y = 0;
};

// A rectangle in image pixels, not rounded.
struct DeviceBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct PenObject {
  int style = PS_SOLID;
  int width = 0;  // logical units; 0 is one pixel
  std::uint32_t colour = kBlack;
};

struct BrushObject {
  int style = BS_SOLID;
  std::uint32_t colour = kWhite;
  int hatch = 0;
  std::shared_ptr<const pictures::Raster> pattern;  // a pattern brush's bitmap
};

struct FontObject {
  int height = 0, width = 0, escapement = 0, weight = 400;
  bool italic = false, underline = false, strike_out = false;
  std::uint8_t charset = pictures::ANSI_CHARSET;
  std::uint8_t pitch_and_family = 0;
  Text face;
};

struct PaletteObject {
  std::vector<std::uint32_t> colours;
};

// A region as its record holds it: the scans stay in the record and are read again, cut to
// the image, each time the region is used, so that a region made and never used costs no
// memory.
struct RegionObject {
  std::string_view scans;
  int scan_count = 0;
  std::size_t rect_count = 0;
};

using GdiObject =
    std::variant<std::monostate, PenObject, BrushObject, FontObject, PaletteObject, RegionObject>;

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
  Point window_org;
  Point window_ext{1, 1};
  int map_mode = MM_ANISOTROPIC;
  PenObject pen;
  BrushObject brush;
  FontObject font;
  std::uint32_t text_colour = kBlack;
  std::uint32_t bk_colour = kWhite;
  int bk_mode = OPAQUE;
  int fill_mode = ALTERNATE;
  int rop2 = R2_COPYPEN;
  std::uint16_t text_align = 0;
  int char_extra = 0;
  Point position;
  // In image pixels; none clips to the image alone.
  std::shared_ptr<const Region> clip;
  int palette = -1;
};

class DeviceContext {
 public:
  // The metafile's frame stretched over an image of `width` × `height` pixels, holding its
  // objects, states and bitmaps in `budget` (and charging its work there unless `work_paid`:
  // see PlayAccount).
  DeviceContext(const pictures::Metafile& metafile, int width, int height,
                pictures::LoadBudget& budget, bool work_paid = false);
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Plays a record that changes only the device context; false for any other record.
  bool Apply(const pictures::MetafileRecord& record);
  // Whether Apply plays records of `function`.
  static bool Applies(std::uint16_t function) { return HandlerOf(function) != nullptr; }

  const DcState& State() const { return state_; }
  PlayAccount& Account() { return account_; }
  std::size_t SavedStates() const { return saved_.size(); }

  // --- Mapping ---
  Point ToDevice(double x, double y) const;
  DeviceBox ToDevice(double left, double top, double right, double bottom) const;
  // The pixels a logical rectangle covers: its corners rounded, right and bottom excluded.
  PixelRect ToPixels(double left, double top, double right, double bottom) const;
  const pictures::WindowMapping& Mapping() const { return mapping_; }
  double ScaleX() const;
  double ScaleY() const;
  PixelRect ImageRect() const { return {0, 0, width_, height_}; }

  // --- Objects and colours ---
  template <class T>
  const T* ObjectAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return nullptr;
    return std::get_if<T>(&objects_[index].object);
  }
  // A record's colour word: a COLORREF, or an entry of the selected palette.
  std::uint32_t Colour(std::uint32_t word) const;
  const std::vector<std::uint32_t>* SelectedPalette() const;
  // A packed bitmap decoded in its colours (the selected palette's for DIB_PAL_COLORS); empty
  // when it cannot be read. The caller has counted its work and memory.
  std::optional<pictures::Raster> DecodeBitmap(std::string_view dib, int colour_usage) const;

  // --- Clipping ---
  // The clip in image pixels; null when only the image clips.
  const Region* Clip() const { return state_.clip.get(); }
  // The region in image pixels, its building counted; null when the account refuses it.
  std::shared_ptr<const Region> DeviceRegion(const RegionObject& region);

  // --- Drawing state that drawing records change ---
  void MoveTo(Point logical) { state_.position = logical; }
  // The brush for one drawing, the selected one restored after.
  void SwapBrush(BrushObject& brush) { std::swap(state_.brush, brush); }

 private:
  struct Slot {
    GdiObject object;
    std::uint64_t bytes = 0;  // held in the account while the object lives
  };
  using Handler = void (DeviceContext::*)(const pictures::MetafileRecord&);
  static Handler HandlerOf(std::uint16_t function);

  template <class T>
  std::shared_ptr<const T> Held(T value, std::uint64_t bytes);
  void UpdateMapping();
  void AddObject(GdiObject object, std::uint64_t bytes);
  void SetClip(std::shared_ptr<const Region> clip);
  Region ClipOrImage() const;

  void SetWindowOrg(const pictures::MetafileRecord& r);
  void SetWindowExt(const pictures::MetafileRecord& r);
  void OffsetWindowOrg(const pictures::MetafileRecord& r);
  void ScaleWindowExt(const pictures::MetafileRecord& r);
  void SetMapMode(const pictures::MetafileRecord& r);
  void SetBkColor(const pictures::MetafileRecord& r);
  void SetTextColor(const pictures::MetafileRecord& r);
  void SetBkMode(const pictures::MetafileRecord& r);
  void SetPolyFillMode(const pictures::MetafileRecord& r);
  void SetRop2(const pictures::MetafileRecord& r);
  void SetTextAlign(const pictures::MetafileRecord& r);
  void SetTextCharExtra(const pictures::MetafileRecord& r);
  void SaveDc(const pictures::MetafileRecord& r);
  void RestoreDc(const pictures::MetafileRecord& r);
  void CreatePen(const pictures::MetafileRecord& r);
  void CreateBrush(const pictures::MetafileRecord& r);
  void CreateDibPatternBrush(const pictures::MetafileRecord& r);
  void CreatePatternBrush(const pictures::MetafileRecord& r);
  void CreateFont(const pictures::MetafileRecord& r);
  void CreatePalette(const pictures::MetafileRecord& r);
  void CreateRegion(const pictures::MetafileRecord& r);
  void SelectObject(const pictures::MetafileRecord& r);
  void SelectPalette(const pictures::MetafileRecord& r);
  void DeleteObject(const pictures::MetafileRecord& r);
  void SelectClipRegion(const pictures::MetafileRecord& r);
  void IntersectClipRect(const pictures::MetafileRecord& r);
  void ExcludeClipRect(const pictures::MetafileRecord& r);
  void OffsetClipRegion(const pictures::MetafileRecord& r);
  void MoveTo(const pictures::MetafileRecord& r);
  void SelectClipRegionAt(int index);

  // First, so that what is held in it is given back before it goes.
  PlayAccount account_;
  int width_, height_;
  pictures::WindowMapping mapping_;
  DcState state_;
  std::vector<DcState> saved_;
  std::vector<Slot> objects_;
};

// The bytes one saved state holds.
std::uint64_t StateBytes(const DcState& state);

}  // namespace tz::metafile
