#include "platform/pictures/picture_decoder.h"

#include "platform/files.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/library_decoders.h"
#include "platform/pictures/shrink.h"

namespace tz::pictures {

namespace {

// What decoding a bitmap of `natural` pixels and shrinking it to `fitted` allocates at once.
std::uint64_t BitmapBytes(Size natural, Size fitted) {
  std::uint64_t bytes = static_cast<std::uint64_t>(natural.width) * natural.height * 4;
  if (fitted != natural) bytes += AreaShrinker::Bytes(natural, fitted);
  return bytes;
}

// A bitmap decoded whole, shrunk when it is larger than the bound; refused before it is decoded
// when that would take more than the memory budget.
template <typename Decode>
std::optional<DecodedPicture> FromRaster(std::optional<std::pair<int, int>> declared, Decode decode,
                                         int fit_width, int fit_height) {
  if (!declared) return std::nullopt;
  const Size natural{declared->first, declared->second};
  const Size fitted = FittedSize(natural.width, natural.height, fit_width, fit_height);
  if (BitmapBytes(natural, fitted) > kPictureMemoryBudget) return std::nullopt;
  std::optional<Raster> raster = decode();
  if (!raster) return std::nullopt;
  DecodedPicture picture;
  picture.natural_width = raster->width;
  picture.natural_height = raster->height;
  if (fitted == natural) {
    picture.raster = std::move(*raster);
  } else {
    picture.raster = Shrink(*raster, fitted);
  }
  return picture;
}

std::optional<DecodedPicture> FromJpeg(std::optional<DecodedJpeg> jpeg) {
  if (!jpeg) return std::nullopt;
  DecodedPicture picture;
  picture.natural_width = jpeg->natural_width;
  picture.natural_height = jpeg->natural_height;
  picture.raster = std::move(jpeg->raster);
  return picture;
}

// The metafile's own copy of its bytes, which its records point into: taken over without a
// copy from a file just read.
std::optional<DecodedPicture> FromMetafile(std::string bytes) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  auto metafile = ParseMetafile(*owned);
  if (!metafile) return std::nullopt;
  DecodedPicture picture;
  picture.kind = DecodedPicture::Kind::Metafile;
  picture.metafile_bytes = std::move(owned);
  picture.metafile = std::move(*metafile);
  return picture;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

bool HoldsAt(std::string_view bytes, std::size_t offset, std::string_view part) {
  return bytes.size() >= offset && StartsWith(bytes.substr(offset), part);
}

// The formats that a library decodes, known by their first bytes.
using LibraryDecoder = std::optional<DecodedPicture> (*)(std::string_view, int, int);
LibraryDecoder LibraryFormat(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n"sv)) return DecodePng;
  if (StartsWith(bytes, "GIF87a"sv) || StartsWith(bytes, "GIF89a"sv)) return DecodeGif;
  if (StartsWith(bytes, "RIFF"sv) && HoldsAt(bytes, 8, "WEBP"sv)) return DecodeWebp;
  // An ISO media file (HEIC, AVIF and their kin) begins with its file type box.
  if (HoldsAt(bytes, 4, "ftyp"sv)) return DecodeHeif;
  if (StartsWith(bytes, "II*\0"sv) || StartsWith(bytes, "MM\0*"sv)) return DecodeTiff;
  return nullptr;
}

bool IsMetafile(std::string_view bytes) {
  return !StartsWith(bytes, "BM") && !StartsWith(bytes, "\xFF\xD8\xFF") &&
         !StartsWith(bytes, std::string_view("\0\0\1\0", 4)) &&
         !StartsWith(bytes, std::string_view("\0\0\2\0", 4)) && !LibraryFormat(bytes);
}

}  // namespace

std::optional<DecodedPicture> DecodePicture(std::string_view bytes, int fit_width, int fit_height) {
  if (StartsWith(bytes, "BM")) {
    return FromRaster(
        BmpDeclaredSize(bytes), [&] { return DecodeBmp(bytes); }, fit_width, fit_height);
  }
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return FromJpeg(DecodeJpeg(bytes, fit_width, fit_height));
  if (const LibraryDecoder decode = LibraryFormat(bytes))
    return decode(bytes, fit_width, fit_height);
  if (!IsMetafile(bytes)) {
    auto icon = FromRaster(
        IconDeclaredSize(bytes), [&] { return DecodeIcon(bytes); }, fit_width, fit_height);
    if (icon) icon->has_alpha = true;
    return icon;
  }
  return FromMetafile(std::string(bytes));
}

std::optional<DecodedPicture> DecodePictureFile(const Text& path, int fit_width, int fit_height) {
  auto bytes = platform::ReadFile(path, kMaxPictureFileBytes);
  if (!bytes) return std::nullopt;
  if (IsMetafile(*bytes)) return FromMetafile(std::move(*bytes));
  return DecodePicture(*bytes, fit_width, fit_height);
}

}  // namespace tz::pictures
