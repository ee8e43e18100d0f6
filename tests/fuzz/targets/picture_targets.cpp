// Fuzz targets of the picture decoders that every backend shares: BMP files (and the packed
// bitmaps inside metafiles), metafiles with the parts a player takes from their records, and
// the whole decoding and fitting of any picture file, large ones included (expand.h).
#include <cmath>

#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/charset_text.h"
#include "platform/pictures/metafile.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"
#include "tests/fuzz/targets/expand.h"
#include "tests/fuzz/targets/fuzz_targets.h"

namespace tz::fuzz {

namespace {

using namespace pictures;

// A decoded bitmap holds its declared pixels, within the decoders' bound.
std::string CheckRaster(const std::optional<Raster>& raster) {
  if (!raster) return {};
  if (raster->width <= 0 || raster->height <= 0) return "a bitmap without pixels";
  const auto pixels = static_cast<std::uint64_t>(raster->width) * raster->height;
  if (pixels > kMaxDecodedPixels) return "a bitmap beyond the decoders' bound";
  if (raster->pixels.size() != pixels) return "a bitmap with a wrong number of pixels";
  return {};
}

// A palette of a metafile (DIB_PAL_COLORS): colour tables index into it.
const std::vector<std::uint32_t> kPalette = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0)};

std::string CheckDib(std::string_view dib) {
  DibIsBottomUp(dib);
  std::string failure = CheckRaster(DecodeDib(dib));
  return failure.empty() ? CheckRaster(DecodeDib(dib, &kPalette)) : failure;
}

class BmpTarget : public Target {
 public:
  std::string Run(std::string_view input) override {
    std::string failure = CheckRaster(DecodeBmp(input));
    if (failure.empty() && input.size() > 14) failure = CheckDib(input.substr(14));
    return failure;
  }
};

// The bytes from parameter word `word` on, as the player takes a bitmap or a text.
std::string_view From(const MetafileRecord& r, std::size_t word) {
  return word * 2 < r.params.size() ? r.params.substr(word * 2) : std::string_view();
}

// Where the player finds a packed bitmap in a record; 0 when the record holds none.
std::size_t DibWord(std::uint16_t function) {
  switch (function) {
    case META_DIBCREATEPATTERNBRUSH:
      return 2;
    case META_DIBBITBLT:
      return 8;
    case META_SETDIBTODEV:
      return 9;
    case META_DIBSTRETCHBLT:
      return 10;
    case META_STRETCHDIB:
      return 11;
    default:
      return 0;
  }
}

// Where the player finds text in a record; empty view when it holds none.
std::string_view TextOf(const MetafileRecord& r) {
  switch (r.function) {
    case META_TEXTOUT:
      return From(r, 1);
    case META_EXTTEXTOUT:
      return From(r, 4);
    case META_CREATEFONTINDIRECT:
      return r.params.size() > 18 ? r.params.substr(18, 32) : std::string_view();
    default:
      return {};
  }
}

class WmfTarget : public Target {
 public:
  std::string Run(std::string_view input) override {
    const std::optional<Metafile> metafile = ParseMetafile(input);
    if (!metafile) return {};
    if (!std::isfinite(metafile->width_twips) || !std::isfinite(metafile->height_twips) ||
        metafile->width_twips <= 0 || metafile->height_twips <= 0)
      return "a metafile without a size";
    for (const MetafileRecord& record : metafile->records) {
      // A player trusts that every record lies inside the file.
      if (record.params.data() < input.data() ||
          record.params.data() + record.params.size() > input.data() + input.size())
        return "a record outside the file";
      for (std::size_t word = 0; word <= record.params.size() / 2; ++word) Param(record, word);
      if (const std::size_t at = DibWord(record.function); at != 0) {
        const std::string failure = CheckDib(From(record, at));
        if (!failure.empty()) return failure;
      }
      const std::string_view text = TextOf(record);
      for (const std::uint8_t charset : {ANSI_CHARSET, DEFAULT_CHARSET, SHIFTJIS_CHARSET,
                                         std::uint8_t{129}, std::uint8_t{130}}) {
        std::size_t bytes = 0;
        for (const CharsetCharacter& c : SplitCharsetText(text, charset)) bytes += c.bytes;
        if (bytes != text.size()) return "text split into other bytes than it has";
      }
    }
    return {};
  }
};

// Any file, decoded and fitted as the frame loads a picture: a bitmap comes at its fitted size
// within the memory budget, a metafile with a size.
class PictureTarget : public Target {
 public:
  std::string Run(std::string_view input) override {
    const std::string file = Expand(input);
    for (const Size fit : {Size{1024, 768}, Size{40, 30}}) {
      const auto picture = DecodePicture(file, fit.width, fit.height);
      if (!picture) continue;
      if (picture->kind == DecodedPicture::Kind::Metafile) {
        if (!(picture->metafile.width_twips > 0) || !(picture->metafile.height_twips > 0))
          return "a metafile without a size";
        continue;
      }
      if (picture->natural_width <= 0 || picture->natural_height <= 0)
        return "a bitmap without a natural size";
      const Raster& r = picture->raster;
      if (Size{r.width, r.height} !=
          FittedSize(picture->natural_width, picture->natural_height, fit.width, fit.height))
        return "a bitmap not at its fitted size";
      if (r.pixels.size() != static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height))
        return "a bitmap with a wrong number of pixels";
      if (r.pixels.size() * 4 > kPictureMemoryBudget) return "a bitmap beyond the memory budget";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Target> MakePicture() {
  return std::make_unique<PictureTarget>();
}
std::unique_ptr<Target> MakeBmp() {
  return std::make_unique<BmpTarget>();
}
std::unique_ptr<Target> MakeWmf() {
  return std::make_unique<WmfTarget>();
}

}  // namespace tz::fuzz
