// HEIC and AVIF through libheif: the primary image, turned and mirrored as the file says.
#include "platform/pictures/library_decoders.h"

#ifdef TAZEL_HAVE_LIBHEIF

#include <libheif/heif.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/pictures/fitted_bitmap.h"
#include "platform/pictures/lazy_library.h"

namespace tz::pictures {

namespace {

// The functions of libheif that the decoder calls, found when the first HEIF file comes.
// clang-format off
#define TAZEL_HEIF_FUNCTIONS(X) \
  X(heif_context_alloc) \
  X(heif_context_free) \
  X(heif_context_set_maximum_image_size_limit) \
  X(heif_context_read_from_memory_without_copy) \
  X(heif_context_get_primary_image_handle) \
  X(heif_image_handle_get_width) \
  X(heif_image_handle_get_height) \
  X(heif_image_handle_is_premultiplied_alpha) \
  X(heif_image_handle_release) \
  X(heif_decode_image) \
  X(heif_image_get_width) \
  X(heif_image_get_height) \
  X(heif_image_get_plane_readonly) \
  X(heif_image_release)
// clang-format on

struct HeifLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the name declares a member
#define TAZEL_DECLARE(name) decltype(&::name) name = nullptr;
  TAZEL_HEIF_FUNCTIONS(TAZEL_DECLARE)
#undef TAZEL_DECLARE
};

// libheif, or null where it cannot be opened.
const HeifLibrary* Heif() {
  // Initialised once, on the first call, and the outcome is kept: after a failure, later calls get
  // null without trying again.
  static const std::optional<HeifLibrary> library = []() -> std::optional<HeifLibrary> {
    // Static, so that it outlives the lambda: the function pointers copied out of here lead into
    // the library it opened.
    static const LazyLibrary shared(TAZEL_LIBHEIF_SONAME);
    HeifLibrary found;
    bool complete = true;
// Bind stands left of &&, so each name is looked up even after one has failed. A single missing
// function makes the whole library count as absent, so callers never have to test a pointer.
#define TAZEL_FIND(name) complete = shared.Bind(found.name, #name) && complete;
    TAZEL_HEIF_FUNCTIONS(TAZEL_FIND)
#undef TAZEL_FIND
    if (!complete) return std::nullopt;
    return found;
  }();
  return library ? &*library : nullptr;
}

// One deleter for the three libheif types, chosen by overload. Heif() cannot be null here, because
// the objects it frees were made by the opened library, and unique_ptr does not call it for a null
// pointer.
struct Release {
  void operator()(heif_context* c) const { Heif()->heif_context_free(c); }
  void operator()(heif_image_handle* h) const { Heif()->heif_image_handle_release(h); }
  void operator()(heif_image* i) const { Heif()->heif_image_release(i); }
};
template <typename T>
using Owned = std::unique_ptr<T, Release>;

// The decoded image's interleaved RGBA bytes as premultiplied words.
std::optional<Raster> RasterOf(const HeifLibrary& heif, const heif_image* image,
                               bool premultiplied) {
  const int width = heif.heif_image_get_width(image, heif_channel_interleaved);
  const int height = heif.heif_image_get_height(image, heif_channel_interleaved);
  int stride = 0;
  const std::uint8_t* rgba =
      heif.heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  // Tested before the casts below, where a negative side would become a huge size_t.
  if (!rgba || width <= 0 || height <= 0) return std::nullopt;
  Raster raster{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                           static_cast<std::size_t>(height))};
  for (int y = 0; y < height; ++y) {
    // Rows start `stride` bytes apart, which may be more than width * 4 because of padding.
    // Widening before the multiplication keeps the offset of a large image from overflowing int.
    const std::uint8_t* p = rgba + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint32_t* out = raster.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x, p += 4) {
      // Bytes come as R, G, B, A and leave as 0xAARRGGBB. Half-transparent red is FF 00 00 80 when
      // straight and 80 00 00 80 when premultiplied; both become 0x80800000. Multiplying the
      // second again would darken it.
      out[x] = premultiplied ? (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                   (std::uint32_t{p[1]} << 8) | p[2]
                             : Premultiplied(p[0], p[1], p[2], p[3]);
    }
  }
  return raster;
}

}  // namespace

// Goes from the container to the primary image's handle, whose size is charged before any pixel is
// decoded, then to the decoded image, the raster and the fitted picture. A failure at any step
// gives an empty result, and the owners free what was made so far.
std::optional<DecodedPicture> DecodeHeif(std::string_view file, int fit_width, int fit_height,
                                         LoadBudget& budget) {
  if (Heif() == nullptr) return std::nullopt;
  const HeifLibrary& heif = *Heif();
  Owned<heif_context> context(heif.heif_context_alloc());
  if (!context) return std::nullopt;
  // libheif's own bound on the pixels of an image: the most a decoder allocates.
  heif.heif_context_set_maximum_image_size_limit(
      context.get(), static_cast<int>(std::sqrt(static_cast<double>(kMaxDecodedPixels))));
  // The context goes on referring to the bytes of `file`, so they must stay in place until it is
  // freed, which happens when this function returns.
  if (heif.heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(),
                                                      nullptr)
          .code != heif_error_Ok) {
    return std::nullopt;
  }
  heif_image_handle* handle_out = nullptr;
  if (heif.heif_context_get_primary_image_handle(context.get(), &handle_out).code !=
      heif_error_Ok) {
    return std::nullopt;
  }
  // Declared after the context, so it is released before it.
  Owned<heif_image_handle> handle(handle_out);
  const Size shown{heif.heif_image_handle_get_width(handle.get()),
                   heif.heif_image_handle_get_height(handle.get())};
  // Beside the result: the decoder's planes (up to 16 bits a sample) and the turned copy.
  const std::uint64_t planes = std::uint64_t{12} *
                               static_cast<std::uint64_t>(std::max(shown.width, 0)) *
                               static_cast<std::uint64_t>(std::max(shown.height, 0));
  Reservation memory(budget);
  // Orientation is 1, here and in FittedBitmap, because libheif applies the file's turns itself
  // and reports the turned size; passing another would turn the picture twice. For 4000 x 3000 the
  // planes add 144,000,000 bytes to the 48,000,000 of the result. A size of zero or less is
  // refused here.
  if (!ChargeWholeDecode(memory, budget, shown, 1, fit_width, fit_height, kCodecWorkPerPixel,
                         planes)) {
    return std::nullopt;
  }
  heif_image* image_out = nullptr;
  // Interleaved RGBA is asked for whatever the file holds, since RasterOf reads four bytes for
  // each pixel.
  if (heif.heif_decode_image(handle.get(), &image_out, heif_colorspace_RGB,
                             heif_chroma_interleaved_RGBA, nullptr)
          .code != heif_error_Ok) {
    return std::nullopt;
  }
  Owned<heif_image> image(image_out);
  auto raster =
      RasterOf(heif, image.get(), heif.heif_image_handle_is_premultiplied_alpha(handle.get()) != 0);
  if (!raster) return std::nullopt;
  // The pixels are copied by now, so libheif's bitmap goes before shrinking allocates its own
  // memory.
  image.reset();
  return FittedBitmap(std::move(*raster), 1, fit_width, fit_height);
}

bool HeifDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

// Built without libheif, the same signature refuses every file, so callers need no conditional
// code.
std::optional<DecodedPicture> DecodeHeif(std::string_view, int, int, LoadBudget&) {
  return std::nullopt;
}

bool HeifDecoding() {
  return false;
}

}  // namespace tz::pictures

#endif
