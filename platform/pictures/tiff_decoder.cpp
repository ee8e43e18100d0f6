// TIFF through libtiff's RGBA reader: the first page, turned as its orientation tag says.
#include "platform/pictures/library_decoders.h"

#ifdef TAZEL_HAVE_LIBTIFF

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/pictures/fitted_bitmap.h"
#include "platform/pictures/lazy_library.h"

namespace tz::pictures {

namespace {

// The functions of libtiff that the decoder calls, found when the first TIFF file comes.
// clang-format off
#define TAZEL_TIFF_FUNCTIONS(X) \
  X(TIFFOpenOptionsAlloc) \
  X(TIFFOpenOptionsFree) \
  X(TIFFOpenOptionsSetErrorHandlerExtR) \
  X(TIFFOpenOptionsSetWarningHandlerExtR) \
  X(TIFFOpenOptionsSetMaxSingleMemAlloc) \
  X(TIFFClientOpenExt) \
  X(TIFFClose) \
  X(TIFFRGBAImageOK) \
  X(TIFFRGBAImageBegin) \
  X(TIFFRGBAImageGet) \
  X(TIFFRGBAImageEnd)
// clang-format on

struct TiffLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the name declares a member
#define TAZEL_DECLARE(name) decltype(&::name) name = nullptr;
  // Each member gets the exact type of the libtiff function it is named after, so a call through
  // it is checked against tiffio.h as a direct call would be.
  TAZEL_TIFF_FUNCTIONS(TAZEL_DECLARE)
#undef TAZEL_DECLARE
};

// libtiff, or null where it cannot be opened.
const TiffLibrary* Tiff() {
  // The lookup runs once, at the first call, and its outcome is kept, a failure included: later
  // calls get the same pointer or the same null.
  static const std::optional<TiffLibrary> library = []() -> std::optional<TiffLibrary> {
    static const LazyLibrary shared(TAZEL_LIBTIFF_SONAME);
    TiffLibrary found;
    bool complete = true;
// Bind stands before `&& complete` so that it runs for each name even after one has failed; a
// single failure still leaves `complete` false, and the table is then given up whole.
#define TAZEL_FIND(name) complete = shared.Bind(found.name, #name) && complete;
    TAZEL_TIFF_FUNCTIONS(TAZEL_FIND)
#undef TAZEL_FIND
    if (!complete) return std::nullopt;
    return found;
  }();
  return library ? &*library : nullptr;
}

// The file's bytes as libtiff reads them, through its client procedures.
struct Reader {
  // A view, not a copy: the file's bytes and this Reader must both outlive the TIFF handle.
  std::string_view bytes;
  toff_t at = 0;
};

tsize_t Read(thandle_t handle, tdata_t out, tsize_t count) {
  auto& r = *static_cast<Reader*>(handle);
  // A seek may leave `at` beyond the end, so this test comes before the subtraction below, which
  // would otherwise wrap. With 10 bytes and `at` 8, a request for 4 copies 2, and the next one
  // returns 0.
  if (count < 0 || r.at >= r.bytes.size()) return 0;
  const std::size_t n = std::min(static_cast<std::size_t>(count), r.bytes.size() - r.at);
  std::memcpy(out, r.bytes.data() + r.at, n);
  r.at += n;
  return static_cast<tsize_t>(n);
}

tsize_t Write(thandle_t, tdata_t, tsize_t) {
  return 0;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  auto& r = *static_cast<Reader*>(handle);
  // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps round to
  // the right place: -4 from the end of 100 bytes gives 96.
  const toff_t base = whence == SEEK_CUR ? r.at : whence == SEEK_END ? r.bytes.size() : 0;
  r.at = base + offset;
  return r.at;
}

// Nothing to release: the Reader lives in DecodeTiff's frame and only views the bytes.
int Close(thandle_t) {
  return 0;
}

toff_t FileSize(thandle_t handle) {
  return static_cast<Reader*>(handle)->bytes.size();
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
  return 1;  // handled: nothing printed
}

// Gives the page's pixels unturned and reports the turn still to be made in `orientation`.
// `memory` belongs to the caller, so that the charge lasts beyond this function, while
// FittedBitmap works on the pixels.
std::optional<Raster> FirstPage(const TiffLibrary& tiff_library, TIFF* tiff, int fit_width,
                                int fit_height, int& orientation, Reservation& memory,
                                LoadBudget& budget) {
  char message[1024];
  TIFFRGBAImage image;
  if (!tiff_library.TIFFRGBAImageOK(tiff, message) ||
      !tiff_library.TIFFRGBAImageBegin(&image, tiff, 0, message)) {
    return std::nullopt;
  }
  std::optional<Raster> raster;
  // A tag outside 1 to 8 counts as 1, upright.
  orientation = image.orientation >= 1 && image.orientation <= 8 ? image.orientation : 1;
  const Size stored{static_cast<int>(std::min<std::uint32_t>(image.width, 0x7FFFFFFF)),
                    static_cast<int>(std::min<std::uint32_t>(image.height, 0x7FFFFFFF))};
  // The charge comes before the pixels are allocated; when it is refused, `raster` stays empty and
  // control still reaches TIFFRGBAImageEnd.
  if (ChargeWholeDecode(memory, budget, stored, orientation, fit_width, fit_height,
                        kSimpleWorkPerPixel)) {
    // Asked for in the order it is stored (no flips), then turned as every other format is.
    image.req_orientation = image.orientation;
    raster.emplace(Raster{stored.width, stored.height,
                          std::vector<std::uint32_t>(static_cast<std::size_t>(stored.width) *
                                                     static_cast<std::size_t>(stored.height))});
    if (!tiff_library.TIFFRGBAImageGet(&image, raster->pixels.data(), image.width, image.height)) {
      raster.reset();
    }
  }
  // Must follow each successful TIFFRGBAImageBegin, whether the page was read, failed or was
  // refused.
  tiff_library.TIFFRGBAImageEnd(&image);
  return raster;
}

}  // namespace

std::optional<DecodedPicture> DecodeTiff(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget) {
  if (Tiff() == nullptr) return std::nullopt;
  const TiffLibrary& tiff_library = *Tiff();
  Reader reader{file};
  TIFFOpenOptions* options = tiff_library.TIFFOpenOptionsAlloc();
  if (!options) return std::nullopt;
  tiff_library.TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
  tiff_library.TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
  // Caps each single allocation inside libtiff at 256 MiB, whatever sizes the file declares.
  tiff_library.TIFFOpenOptionsSetMaxSingleMemAlloc(options,
                                                   static_cast<tmsize_t>(kPictureMemoryBudget));
  // "m": read through the procedures, never mapped.
  TIFF* tiff = tiff_library.TIFFClientOpenExt("picture", "rm", &reader, Read, Write, Seek, Close,
                                              FileSize, nullptr, nullptr, options);
  // The options matter only during the open call, so they go here, before its result is tested.
  tiff_library.TIFFOpenOptionsFree(options);
  if (!tiff) return std::nullopt;
  int orientation = 1;
  Reservation memory(budget);
  std::optional<Raster> raster =
      FirstPage(tiff_library, tiff, fit_width, fit_height, orientation, memory, budget);
  // Closed before the result is tested, so that a failed page closes the file too; the raster owns
  // its pixels and does not need the handle.
  tiff_library.TIFFClose(tiff);
  if (!raster) return std::nullopt;
  // libtiff gives 0xAABBGGRR, its alpha premultiplied.
  for (std::uint32_t& p : raster->pixels) {
    // Alpha and green stay while red and blue change places: 0x80112233 becomes 0x80332211.
    p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
  }
  return FittedBitmap(std::move(*raster), orientation, fit_width, fit_height);
}

// Tells only that the decoder is built in; DecodeTiff still gives nothing where libtiff cannot be
// opened at run time.
bool TiffDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

std::optional<DecodedPicture> DecodeTiff(std::string_view, int, int, LoadBudget&) {
  return std::nullopt;
}

bool TiffDecoding() {
  return false;
}

}  // namespace tz::pictures

#endif
