/*
 * Plays the metafile records that change only drawing state. Apply looks the record's function up
 * in a table and runs its handler, which reads the parameter words and updates the current state,
 * the saved states or the object table. Handlers return nothing: when the account refuses work or
 * memory, they leave the state as it was or store a lesser object, and the caller learns of it
 * from the account. Work and memory are therefore asked for before they are used. The mapping is
 * derived from the state and has to be recomputed after each change to the window or the map mode.
 */
#include "platform/metafile/device_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/metafile/record_words.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/bytes.h"

namespace tz::metafile {

using pictures::MetafileRecord;

namespace {

// Rounds half up, as the device does, kept far inside the range of an int.
int Round(double v) {
  // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The clamp comes before the
  // cast because converting a double outside int's range is undefined.
  return static_cast<int>(std::clamp(std::floor(v + 0.5), -1e9, 1e9));
}

// A COLORREF has red in its lowest byte, so 0x000000FF becomes the opaque red 0xFFFF0000.
std::uint32_t FromColorRef(std::uint32_t c) {
  return pictures::Rgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Where a region record's scans start, and the bytes a scan takes before its x pairs.
constexpr std::size_t kRegionScansAt = 22;
// Three 16-bit words: the count of x values, the top and the bottom.
constexpr std::size_t kScanHead = 6;

// Calls `each(left, top, right, bottom)` for the rectangles of a region's scans, in logical
// units.
template <typename Each>
void ForEachRegionRect(const RegionObject& region, Each each) {
  const std::string_view b = region.scans;
  std::size_t at = 0;
  // The scan count comes from the record, so the walk also ends where the bytes run out.
  for (int i = 0; i < region.scan_count && pictures::Fits(b, at, kScanHead); ++i) {
    const int count = pictures::U16(b, at);
    const int top = pictures::S16(b, at + 2), bottom = pictures::S16(b, at + 4);
    at += kScanHead;
    // The count is of x values, not of pairs: a count of 4 gives two rectangles and takes 8 bytes.
    for (int k = 0; k + 1 < count && pictures::Fits(b, at, 4); k += 2, at += 4) {
      each(pictures::S16(b, at), top, pictures::S16(b, at + 2), bottom);
    }
    at += 2;  // the count again
  }
}

}  // namespace

// The clip and the brush's pattern are left out: they are shared between copies of the state and
// were counted once, when Held made them.
std::uint64_t StateBytes(const DcState& state) {
  return sizeof(DcState) + state.font.face.capacity() * sizeof(char16_t);
}

DeviceContext::DeviceContext(const pictures::Metafile& metafile, int width, int height,
                             pictures::LoadBudget& budget, bool work_paid)
    : account_(budget, work_paid), width_(width), height_(height) {
  // The frame's corner and size become the window. The extents keep their sign, so a frame whose
  // right is less than its left gives a negative width.
  state_.window_org = {static_cast<double>(metafile.left), static_cast<double>(metafile.top)};
  state_.window_ext = {static_cast<double>(metafile.right - metafile.left),
                       static_cast<double>(metafile.bottom - metafile.top)};
  UpdateMapping();
  // The table is sized from a count in the file, so its memory is held first. If that is refused
  // the table stays empty and ObjectAt finds nothing.
  if (account_.Hold(std::uint64_t{metafile.object_count} * sizeof(Slot))) {
    objects_.resize(metafile.object_count);
  }
}

// True means that the record belongs here, not that it had an effect: a handler may have ignored
// it or been refused. False leaves the context untouched.
bool DeviceContext::Apply(const MetafileRecord& record) {
  const Handler handler = HandlerOf(record.function);
  if (handler == nullptr) return false;
  (this->*handler)(record);
  return true;
}

DeviceContext::Handler DeviceContext::HandlerOf(std::uint16_t function) {
  using namespace pictures;
  // A state record needs a row here to be played, and Applies answers from the same table. MoveTo
  // is overloaded; the pair's Handler type picks the one that takes a record.
  static constexpr std::pair<std::uint16_t, Handler> kHandlers[] = {
      {META_SETWINDOWORG, &DeviceContext::SetWindowOrg},
      {META_SETWINDOWEXT, &DeviceContext::SetWindowExt},
      {META_OFFSETWINDOWORG, &DeviceContext::OffsetWindowOrg},
      {META_SCALEWINDOWEXT, &DeviceContext::ScaleWindowExt},
      {META_SETMAPMODE, &DeviceContext::SetMapMode},
      {META_SETBKCOLOR, &DeviceContext::SetBkColor},
      {META_SETTEXTCOLOR, &DeviceContext::SetTextColor},
      {META_SETBKMODE, &DeviceContext::SetBkMode},
      {META_SETPOLYFILLMODE, &DeviceContext::SetPolyFillMode},
      {META_SETROP2, &DeviceContext::SetRop2},
      {META_SETTEXTALIGN, &DeviceContext::SetTextAlign},
      {META_SETTEXTCHAREXTRA, &DeviceContext::SetTextCharExtra},
      {META_SAVEDC, &DeviceContext::SaveDc},
      {META_RESTOREDC, &DeviceContext::RestoreDc},
      {META_CREATEPENINDIRECT, &DeviceContext::CreatePen},
      {META_CREATEBRUSHINDIRECT, &DeviceContext::CreateBrush},
      {META_DIBCREATEPATTERNBRUSH, &DeviceContext::CreateDibPatternBrush},
      {META_CREATEPATTERNBRUSH, &DeviceContext::CreatePatternBrush},
      {META_CREATEFONTINDIRECT, &DeviceContext::CreateFont},
      {META_CREATEPALETTE, &DeviceContext::CreatePalette},
      {META_CREATEREGION, &DeviceContext::CreateRegion},
      {META_SELECTOBJECT, &DeviceContext::SelectObject},
      {META_SELECTPALETTE, &DeviceContext::SelectPalette},
      {META_DELETEOBJECT, &DeviceContext::DeleteObject},
      {META_SELECTCLIPREGION, &DeviceContext::SelectClipRegion},
      {META_INTERSECTCLIPRECT, &DeviceContext::IntersectClipRect},
      {META_EXCLUDECLIPRECT, &DeviceContext::ExcludeClipRect},
      {META_OFFSETCLIPRGN, &DeviceContext::OffsetClipRegion},
      {META_MOVETO, &DeviceContext::MoveTo},
  };
  for (const auto& [f, handler] : kHandlers) {
    if (f == function) return handler;
  }
  return nullptr;
}

// A value held in the account for as long as it lives; null when the account refuses it.
template <class T>
std::shared_ptr<const T> DeviceContext::Held(T value, std::uint64_t bytes) {
  // The deleter gives back the same number of bytes that was held, when the last owner lets go. It
  // points into this context, so a pointer obtained here must not outlive the context.
  if (!account_.Hold(bytes)) return nullptr;
  PlayAccount* account = &account_;
  return std::shared_ptr<const T>(new T(std::move(value)), [account, bytes](const T* held) {
    account->Release(bytes);
    delete held;
  });
}

// --- Mapping ---------------------------------------------------------------------------------

void DeviceContext::UpdateMapping() {
  // The mapping is a cached result of the window and the map mode. Any code that changes those in
  // the state must call this, or later coordinates use the old scale.
  mapping_ =
      pictures::MapWindow(state_.window_org.x, state_.window_org.y, state_.window_ext.x,
                          state_.window_ext.y, state_.map_mode == MM_ISOTROPIC, width_, height_);
}

// With a scale of 0.5 and an offset of 10, a logical 100 lands on 60.
Point DeviceContext::ToDevice(double x, double y) const {
  return {mapping_.scale_x * x + mapping_.offset_x, mapping_.scale_y * y + mapping_.offset_y};
}

// A negative scale swaps the corners, so they are put back in order and left ≤ right and top ≤
// bottom hold.
DeviceBox DeviceContext::ToDevice(double left, double top, double right, double bottom) const {
  const Point a = ToDevice(left, top), b = ToDevice(right, bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

PixelRect DeviceContext::ToPixels(double left, double top, double right, double bottom) const {
  const DeviceBox d = ToDevice(left, top, right, bottom);
  return {Round(d.left), Round(d.top), Round(d.right), Round(d.bottom)};
}

// The scale is negative when the axis is flipped; lengths such as a pen's width need its size
// alone.
double DeviceContext::ScaleX() const {
  return std::abs(mapping_.scale_x);
}

double DeviceContext::ScaleY() const {
  return std::abs(mapping_.scale_y);
}

void DeviceContext::SetWindowOrg(const MetafileRecord& r) {
  // Parameters lie in the record in reverse order of the call's arguments: y is in word 0 and x in
  // word 1.
  state_.window_org = {static_cast<double>(Word(r, 1)), static_cast<double>(Word(r, 0))};
  UpdateMapping();
}

void DeviceContext::SetWindowExt(const MetafileRecord& r) {
  state_.window_ext = {static_cast<double>(Word(r, 1)), static_cast<double>(Word(r, 0))};
  UpdateMapping();
}

void DeviceContext::OffsetWindowOrg(const MetafileRecord& r) {
  state_.window_org.x += Word(r, 1);
  state_.window_org.y += Word(r, 0);
  UpdateMapping();
}

void DeviceContext::ScaleWindowExt(const MetafileRecord& r) {
  // The words are y's divisor, y's factor, x's divisor and x's factor. A zero divisor drops the
  // whole record, both axes included. With a width of 100, a factor of 1 and a divisor of 2 give
  // 50.
  if (Word(r, 2) == 0 || Word(r, 0) == 0) return;
  state_.window_ext.x = state_.window_ext.x * Word(r, 3) / Word(r, 2);
  state_.window_ext.y = state_.window_ext.y * Word(r, 1) / Word(r, 0);
  UpdateMapping();
}

void DeviceContext::SetMapMode(const MetafileRecord& r) {
  // UpdateMapping distinguishes just MM_ISOTROPIC from the rest, so switching between two other
  // modes leaves the mapping the same.
  state_.map_mode = Word(r, 0);
  UpdateMapping();
}

// --- Attributes ------------------------------------------------------------------------------

void DeviceContext::SetBkColor(const MetafileRecord& r) {
  // The colour is resolved now, so a palette selected later does not change it.
  state_.bk_colour = Colour(DoubleWord(r, 0));
}

void DeviceContext::SetTextColor(const MetafileRecord& r) {
  state_.text_colour = Colour(DoubleWord(r, 0));
}

void DeviceContext::SetBkMode(const MetafileRecord& r) {
  // Values other than TRANSPARENT count as OPAQUE.
  state_.bk_mode = Word(r, 0) == TRANSPARENT ? TRANSPARENT : OPAQUE;
}

void DeviceContext::SetPolyFillMode(const MetafileRecord& r) {
  state_.fill_mode = Word(r, 0);
}

void DeviceContext::SetRop2(const MetafileRecord& r) {
  state_.rop2 = Word(r, 0);
}

void DeviceContext::SetTextAlign(const MetafileRecord& r) {
  state_.text_align = static_cast<std::uint16_t>(Word(r, 0));
}

void DeviceContext::SetTextCharExtra(const MetafileRecord& r) {
  state_.char_extra = Word(r, 0);
}

void DeviceContext::MoveTo(const MetafileRecord& r) {
  // The position stays in logical units, so a later change of the mapping also moves the pixel it
  // stands for.
  MoveTo(Point{static_cast<double>(Word(r, 1)), static_cast<double>(Word(r, 0))});
}

std::uint32_t DeviceContext::Colour(std::uint32_t word) const {
  // The low 16 bits are an index into the selected palette. Without a palette, or past its end,
  // the word is read as a plain colour: index 5 then gives red 5, green 0, blue 0.
  if ((word >> 24) == PALETTEINDEX_FLAG) {
    if (const auto* palette = SelectedPalette(); palette && (word & 0xFFFF) < palette->size()) {
      return palette->at(word & 0xFFFF);
    }
  }
  return FromColorRef(word & 0xFFFFFF);
}

const std::vector<std::uint32_t>* DeviceContext::SelectedPalette() const {
  // The state keeps an index, not a copy, so the palette is looked up at each use. After its
  // deletion, or with the initial -1, the result is null.
  const auto* palette = ObjectAt<PaletteObject>(state_.palette);
  return palette ? &palette->colours : nullptr;
}

std::optional<pictures::Raster> DeviceContext::DecodeBitmap(std::string_view dib,
                                                            int colour_usage) const {
  // Null is passed for a bitmap that does not use palette colours. One that does, with no palette
  // selected, gets this empty list instead, so the two cases stay distinct.
  static const std::vector<std::uint32_t> kNoPalette;
  const std::vector<std::uint32_t>* palette = nullptr;
  if (colour_usage == DIB_PAL_COLORS) {
    palette = SelectedPalette();
    if (palette == nullptr) palette = &kNoPalette;
  }
  return pictures::DecodeDib(dib, palette);
}

// --- Saved states ----------------------------------------------------------------------------

void DeviceContext::SaveDc(const MetafileRecord&) {
  // The depth is tested first, so that a save beyond the limit holds no memory.
  if (saved_.size() >= kMaxSavedStates || !account_.Hold(StateBytes(state_))) return;
  saved_.push_back(state_);
}

void DeviceContext::RestoreDc(const MetafileRecord& r) {
  const int which = Word(r, 0);
  const int count = static_cast<int>(saved_.size());
  // Negative numbers count back from the newest state, positive ones from the oldest, starting at
  // 1. With three saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is ignored.
  const int index = which < 0 ? count + which : which - 1;
  if (index < 0 || index >= count) return;
  state_ = saved_[index];
  // The restored state and those saved after it are dropped: with three saved, restoring 1 empties
  // the list. Their sizes are read before the resize destroys them.
  for (std::size_t i = static_cast<std::size_t>(index); i < saved_.size(); ++i) {
    account_.Release(StateBytes(saved_[i]));
  }
  saved_.resize(static_cast<std::size_t>(index));
  // The mapping is not part of the saved state, so it is derived again from the restored window.
  UpdateMapping();
}

// --- Objects ---------------------------------------------------------------------------------

// A new object takes the lowest free place of the object table.
void DeviceContext::AddObject(GdiObject object, std::uint64_t bytes) {
  // Records name objects by their index in this table, so the place an object takes matters to the
  // records that follow.
  const auto free = std::find_if(objects_.begin(), objects_.end(), [](const Slot& slot) {
    return std::holds_alternative<std::monostate>(slot.object);
  });
  // A slot added at the end is counted apart from the object's own bytes: deleting the object
  // frees those, while the slot remains.
  const std::uint64_t grown = free == objects_.end() ? sizeof(Slot) : 0;
  if (!account_.Hold(bytes + grown)) return;
  if (free == objects_.end()) {
    objects_.push_back({std::move(object), bytes});
  } else {
    *free = {std::move(object), bytes};
  }
}

void DeviceContext::CreatePen(const MetafileRecord& r) {
  // Word 2, the unused y half of the width, is skipped; the colour fills words 3 and 4. A pen owns
  // no memory beyond its slot, hence 0 bytes.
  AddObject(PenObject{UnsignedWord(r, 0), Word(r, 1), Colour(DoubleWord(r, 3))}, 0);
}

void DeviceContext::CreateBrush(const MetafileRecord& r) {
  AddObject(BrushObject{UnsignedWord(r, 0), Colour(DoubleWord(r, 1)), Word(r, 3), nullptr}, 0);
}

void DeviceContext::CreateDibPatternBrush(const MetafileRecord& r) {
  // The brush starts as one that paints nothing and becomes a pattern only when each step
  // succeeds. It is added either way, so a bad bitmap still takes its place in the table and later
  // indices hold.
  BrushObject brush{BS_NULL, kBlack, 0, nullptr};
  const std::string_view dib = BytesFrom(r, 2);
  if (const auto size = pictures::DibDeclaredSize(dib)) {
    // Four bytes a pixel, from the declared size: an 8 × 8 bitmap needs 256 bytes and is charged
    // for decoding 64 pixels. Both are settled before the decoder runs.
    const std::uint64_t bytes = std::uint64_t{4} * size->first * size->second;
    if (account_.Fits(bytes) &&
        account_.Spend(bytes / 4 * kDecodeWork + dib.size() * kDibByteWork)) {
      if (auto raster = DecodeBitmap(dib, Word(r, 1))) {
        // The pattern carries its own hold, so AddObject is given 0 bytes. A selected brush shares
        // the pattern and keeps it alive after the object is deleted.
        brush.pattern = Held(std::move(*raster), bytes);
        if (brush.pattern) brush.style = BS_PATTERN;
      }
    }
  }
  AddObject(std::move(brush), 0);
}

// The old device-dependent pattern brushes are not drawn.
void DeviceContext::CreatePatternBrush(const MetafileRecord&) {
  AddObject(BrushObject{BS_NULL, kBlack, 0, nullptr}, 0);
}

void DeviceContext::CreateFont(const MetafileRecord& r) {
  FontObject f;
  // Word 3 is passed over. The single-byte fields begin at byte 10, after five words.
  f.height = Word(r, 0);
  f.width = Word(r, 1);
  f.escapement = Word(r, 2);
  f.weight = Word(r, 4);
  const std::string_view b = r.params;
  // All eight bytes, 10 to 17, have to be there; a shorter record keeps the defaults.
  if (pictures::Fits(b, 10, 8)) {
    f.italic = pictures::U8(b, 10) != 0;
    f.underline = pictures::U8(b, 11) != 0;
    f.strike_out = pictures::U8(b, 12) != 0;
    f.charset = pictures::U8(b, 13);
    f.pitch_and_family = pictures::U8(b, 17);
  }
  // The face name takes at most 32 bytes and ends at the first zero byte, if there is one.
  std::string_view face = b.size() > 18 ? b.substr(18, 32) : std::string_view();
  face = face.substr(0, face.find('\0'));
  for (const auto& c : pictures::SplitCharsetText(face, f.charset)) f.face += c.text;
  // Taken before the move, which may leave the name without its buffer.
  const std::uint64_t bytes = f.face.capacity() * sizeof(char16_t);
  AddObject(std::move(f), bytes);
}

void DeviceContext::CreatePalette(const MetafileRecord& r) {
  PaletteObject palette;
  const std::string_view b = r.params;
  const std::size_t count = pictures::Fits(b, 2, 2) ? pictures::U16(b, 2) : 0;
  // The declared count is limited to the 4-byte entries really there: 256 declared with 100 bytes
  // of parameters gives (100 - 4) / 4 = 24. The size test keeps the unsigned subtraction from
  // wrapping.
  const std::size_t present = std::min(count, b.size() < 4 ? 0 : (b.size() - 4) / 4);
  // Asks for room before the list is allocated; AddObject does the actual holding.
  if (!account_.Fits(present * 4)) return;
  palette.colours.reserve(present);
  for (std::size_t i = 0; i < present; ++i) {
    const std::size_t at = 4 + 4 * i;
    palette.colours.push_back(
        pictures::Rgb(pictures::U8(b, at), pictures::U8(b, at + 1), pictures::U8(b, at + 2)));
  }
  AddObject(std::move(palette), present * 4);
}

// The scans are read through once, to count them and their rectangles.
void DeviceContext::CreateRegion(const MetafileRecord& r) {
  RegionObject region;
  const std::string_view b = r.params;
  // A negative count is taken as 0.
  region.scan_count = pictures::Fits(b, 10, 2) ? std::max<int>(pictures::S16(b, 10), 0) : 0;
  // A view into the record, not a copy, so the metafile's records must outlive the object.
  region.scans = b.size() > kRegionScansAt ? b.substr(kRegionScansAt) : std::string_view();
  // Pays for the walk below in advance: a rectangle takes 4 bytes, so a quarter of the size bounds
  // their number.
  if (!account_.Spend(static_cast<std::uint64_t>(region.scan_count) + b.size() / 4)) return;
  ForEachRegionRect(region, [&](int, int, int, int) { ++region.rect_count; });
  AddObject(region, 0);
}

void DeviceContext::SelectObject(const MetafileRecord& r) {
  const int index = UnsignedWord(r, 0);
  // A slot holds one kind of object, so at most one of these tests succeeds. Pens, brushes and
  // fonts are copied into the state, where they survive deletion from the table. A region becomes
  // the clip.
  if (const auto* pen = ObjectAt<PenObject>(index)) state_.pen = *pen;
  if (const auto* brush = ObjectAt<BrushObject>(index)) state_.brush = *brush;
  if (const auto* font = ObjectAt<FontObject>(index)) state_.font = *font;
  if (ObjectAt<RegionObject>(index)) SelectClipRegionAt(index);
}

void DeviceContext::SelectPalette(const MetafileRecord& r) {
  // Stored unchecked; SelectedPalette tests the index and the object's kind when it is used.
  state_.palette = UnsignedWord(r, 0);
}

void DeviceContext::DeleteObject(const MetafileRecord& r) {
  const int index = UnsignedWord(r, 0);
  if (static_cast<std::size_t>(index) >= objects_.size()) return;
  // An empty slot has 0 bytes, so deleting twice gives nothing back twice. Clearing the slot makes
  // it free for AddObject.
  account_.Release(objects_[index].bytes);
  objects_[index] = {};
}

// --- Clipping --------------------------------------------------------------------------------

std::shared_ptr<const Region> DeviceContext::DeviceRegion(const RegionObject& region) {
  // Building is paid for in stages: reading the rectangles first, then the union, whose work
  // depends on how many remain after cutting to the image.
  if (!account_.Spend(region.rect_count) ||
      !account_.Fits(region.rect_count * sizeof(PixelRect) * 2)) {
    return nullptr;
  }
  std::vector<PixelRect> rects;
  rects.reserve(region.rect_count);
  ForEachRegionRect(region, [&](int left, int top, int right, int bottom) {
    const PixelRect pixels = ToPixels(left, top, right, bottom).Intersected(ImageRect());
    // Rectangles outside the image are dropped here, so they add nothing to the union.
    if (!pixels.Empty()) rects.push_back(pixels);
  });
  if (!account_.Spend(Region::UnionWork(rects))) return nullptr;
  Region built = Region::Union(std::move(rects));
  // The size is read before the region is moved from.
  const std::size_t bytes = built.Bytes();
  return Held(std::move(built), bytes);
}

Region DeviceContext::ClipOrImage() const {
  // No clip means the whole image, which gives the cutting operations a region to start from.
  return state_.clip ? *state_.clip : Region(ImageRect());
}

void DeviceContext::SetClip(std::shared_ptr<const Region> clip) {
  state_.clip = std::move(clip);
}

void DeviceContext::SelectClipRegion(const MetafileRecord& r) {
  SelectClipRegionAt(UnsignedWord(r, 0));
}

// An empty region stands for none: the clipping ends.
void DeviceContext::SelectClipRegionAt(int index) {
  const RegionObject* region = ObjectAt<RegionObject>(index);
  // A missing object ends the clipping just as an empty region does. A refusal by the account,
  // below, keeps the previous clip instead.
  if (region == nullptr || region->rect_count == 0) {
    SetClip(nullptr);
    return;
  }
  if (auto clip = DeviceRegion(*region)) SetClip(std::move(clip));
}

void DeviceContext::IntersectClipRect(const MetafileRecord& r) {
  // Work goes by the rectangles in the current clip; with none set, the image counts as one.
  const std::size_t rects = state_.clip ? state_.clip->Rects().size() : 1;
  if (!account_.Spend(rects)) return;
  // The words run bottom, right, top, left. A cut that leaves nothing is still stored as a clip,
  // which differs from null, where the whole image is open.
  Region cut = ClipOrImage().Intersected(ToPixels(Word(r, 3), Word(r, 2), Word(r, 1), Word(r, 0)));
  const std::size_t bytes = cut.Bytes();
  if (auto clip = Held(std::move(cut), bytes)) SetClip(std::move(clip));
}

void DeviceContext::ExcludeClipRect(const MetafileRecord& r) {
  const std::size_t rects = state_.clip ? state_.clip->Rects().size() : 1;
  // Cutting a hole in a rectangle can leave up to four pieces, so each one is charged more than in
  // an intersection.
  if (!account_.Spend(rects * 3)) return;
  Region cut = ClipOrImage().Subtracted(ToPixels(Word(r, 3), Word(r, 2), Word(r, 1), Word(r, 0)));
  const std::size_t bytes = cut.Bytes();
  if (auto clip = Held(std::move(cut), bytes)) SetClip(std::move(clip));
}

void DeviceContext::OffsetClipRegion(const MetafileRecord& r) {
  if (!state_.clip || !account_.Spend(state_.clip->Rects().size())) return;
  // A distance is scaled without the mapping's offset: 10 units at scale 0.5 move the clip by 5
  // pixels. With no clip set there is nothing to move.
  Region moved = state_.clip->Translated(Round(Word(r, 1) * mapping_.scale_x),
                                         Round(Word(r, 0) * mapping_.scale_y));
  const std::size_t bytes = moved.Bytes();
  if (auto clip = Held(std::move(moved), bytes)) SetClip(std::move(clip));
}

}  // namespace tz::metafile
