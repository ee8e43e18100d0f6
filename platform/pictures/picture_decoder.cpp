#include "platform/pictures/picture_decoder.h"

#include "platform/files.h"
#include "platform/pictures/bmp_decoder.h"
#include "platform/pictures/jpeg_decoder.h"
#include "platform/pictures/shrink.h"

namespace tz::pictures {

namespace {

// A bitmap decoded whole, shrunk when it is larger than the bound.
std::optional<DecodedPicture> FromRaster(std::optional<Raster> raster, int fit_width,
                                         int fit_height) {
  if (!raster) return std::nullopt;
  DecodedPicture picture;
  picture.natural_width = raster->width;
  picture.natural_height = raster->height;
  const Size fitted = FittedSize(raster->width, raster->height, fit_width, fit_height);
  if (fitted == Size{raster->width, raster->height}) {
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

std::optional<DecodedPicture> FromMetafile(std::string_view bytes) {
  auto owned = std::make_shared<const std::string>(bytes);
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

}  // namespace

std::optional<DecodedPicture> DecodePicture(std::string_view bytes, int fit_width, int fit_height) {
  if (StartsWith(bytes, "BM")) return FromRaster(DecodeBmp(bytes), fit_width, fit_height);
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return FromJpeg(DecodeJpeg(bytes, fit_width, fit_height));
  if (StartsWith(bytes, std::string_view("\0\0\1\0", 4)) ||
      StartsWith(bytes, std::string_view("\0\0\2\0", 4))) {
    auto icon = FromRaster(DecodeIcon(bytes), fit_width, fit_height);
    if (icon) icon->has_alpha = true;
    return icon;
  }
  return FromMetafile(bytes);
}

std::optional<DecodedPicture> DecodePictureFile(const Text& path, int fit_width, int fit_height) {
  const auto bytes = platform::ReadFile(path, kMaxPictureFileBytes);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes, fit_width, fit_height);
}

}  // namespace tz::pictures
