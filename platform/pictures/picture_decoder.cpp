#include "platform/pictures/picture_decoder.h"

#include "platform/files.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/declared_size.h"
#include "platform/pictures/fitted_bitmap.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/library_decoders.h"
#include "platform/pictures/shrink.h"

namespace tz::pictures {

namespace {

std::optional<DecodedPicture> FromRaster(std::optional<FittedRaster> decoded) {
  if (!decoded) return std::nullopt;
  DecodedPicture picture;
  picture.natural_width = decoded->natural_width;
  picture.natural_height = decoded->natural_height;
  picture.raster = std::move(decoded->raster);
  return picture;
}

// An icon, held whole with its file: decoded at its own size, then shrunk when it is larger
// than the bound.
std::optional<DecodedPicture> FromIcon(std::string_view file, int fit_width, int fit_height,
                                       LoadBudget& budget) {
  const auto declared = IconDeclaredSize(file);
  if (!declared) return std::nullopt;
  const Size natural{declared->first, declared->second};
  const Size fitted = FittedSize(natural.width, natural.height, fit_width, fit_height);
  Reservation memory(budget);
  const std::uint64_t decoded = static_cast<std::uint64_t>(natural.width) * natural.height * 4;
  if (!memory.Resize(decoded + (fitted == natural ? 0 : AreaShrinker::Bytes(natural, fitted)))) {
    return std::nullopt;
  }
  std::optional<Raster> raster = DecodeIcon(file);
  if (!raster) return std::nullopt;
  DecodedPicture picture;
  picture.natural_width = raster->width;
  picture.natural_height = raster->height;
  picture.raster = fitted == natural ? std::move(*raster) : Shrink(*raster, fitted);
  picture.has_alpha = true;
  return picture;
}

// The metafile's own copy of its bytes, which its records point into.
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
using LibraryDecoder = std::optional<DecodedPicture> (*)(std::string_view, int, int, LoadBudget&);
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

// A metafile by its first bytes: the placeable header's key, or a metafile header of the memory
// or disk type.
bool IsMetafile(std::string_view head) {
  using namespace std::string_view_literals;
  return StartsWith(head, "\xD7\xCD\xC6\x9A"sv) || StartsWith(head, "\x01\x00\x09\x00"sv) ||
         StartsWith(head, "\x02\x00\x09\x00"sv);
}

bool IsIcon(std::string_view bytes) {
  return StartsWith(bytes, std::string_view("\0\0\1\0", 4)) ||
         StartsWith(bytes, std::string_view("\0\0\2\0", 4));
}

// Whether the pixels that a library format declares in its first bytes could be decoded
// beside its file's bytes within what is left of the budget; true where nothing is declared.
bool DeclaredDecodeFits(PictureSource& file, const LoadBudget& budget) {
  const std::optional<Size> declared = DeclaredSize(file.From(0, kDeclaredSizeBytes));
  if (!declared) return true;
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(declared->width) * static_cast<std::uint64_t>(declared->height);
  return file.Size() <= budget.MemoryLeft() && 4 * pixels <= budget.MemoryLeft() - file.Size() &&
         pixels * kSimpleWorkPerPixel <= budget.WorkLeft();
}

// The whole file, for the kinds that are parsed in memory; its bytes are charged to `memory`
// before they are read.
std::optional<std::string> Whole(PictureSource& file, Reservation& memory) {
  if (!memory.Resize(file.Size())) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(file.Size()));
  for (std::uint64_t at = 0; at < file.Size();) {
    const std::string_view piece = file.From(at);
    if (piece.empty()) return std::nullopt;
    bytes.append(piece);
    at += piece.size();
  }
  return bytes;
}

}  // namespace

bool IsLibraryFormat(std::string_view head) {
  return LibraryFormat(head) != nullptr;
}

std::optional<DecodedPicture> DecodePicture(PictureSource& file, int fit_width, int fit_height,
                                            LoadBudget& budget) {
  const std::string_view head = file.From(0, 4);
  if (StartsWith(head, "BM")) return FromRaster(DecodeBmp(file, fit_width, fit_height, budget));
  if (StartsWith(head, "\xFF\xD8\xFF")) {
    return FromRaster(DecodeJpeg(file, fit_width, fit_height, budget));
  }
  Reservation memory(budget);
  if (IsMetafile(head)) {
    std::optional<std::string> bytes = ReadPlayableMetafile(file, memory);
    return bytes ? FromMetafile(std::move(*bytes)) : std::nullopt;
  }
  // A picture whose declared size the budget could never take is refused from its first bytes,
  // before its file is read.
  if (!DeclaredDecodeFits(file, budget)) return std::nullopt;
  std::optional<std::string> bytes = Whole(file, memory);
  if (!bytes) return std::nullopt;
  if (const LibraryDecoder decode = LibraryFormat(*bytes)) {
    return decode(*bytes, fit_width, fit_height, budget);
  }
  if (IsIcon(*bytes)) return FromIcon(*bytes, fit_width, fit_height, budget);
  return std::nullopt;
}

std::optional<DecodedPicture> DecodePicture(std::string_view bytes, int fit_width, int fit_height) {
  PictureSource source(bytes);
  LoadBudget budget;
  return DecodePicture(source, fit_width, fit_height, budget);
}

std::optional<DecodedPicture> DecodePictureFile(const Text& path, int fit_width, int fit_height,
                                                LoadBudget& budget) {
  std::unique_ptr<platform::FileReader> reader = platform::OpenFileReader(path);
  if (!reader || reader->Size() > kMaxPictureFileBytes) return std::nullopt;
  PictureSource source(std::move(reader), budget);
  return DecodePicture(source, fit_width, fit_height, budget);
}

std::optional<DecodedPicture> DecodePictureFile(const Text& path, int fit_width, int fit_height) {
  LoadBudget budget;
  return DecodePictureFile(path, fit_width, fit_height, budget);
}

}  // namespace tz::pictures
