// The forms runtime's picture loader without the toolkit: a picture file's bytes decoded by
// their content (BMP, JPEG, WMF, the icons the program carries, and PNG, GIF, WebP, HEIC, AVIF
// and TIFF through their libraries), whatever the file's name.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pictures/load_budget.h"
#include "platform/pictures/metafile.h"
#include "platform/pictures/picture_source.h"
#include "platform/pictures/raster.h"
#include "platform/text.h"

namespace tz::pictures {

// Files larger than this are not read: even one that holds nothing (a sparse file) takes
// seconds to read through. A file that is read whole is held to the memory budget besides.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{512} << 20;

struct DecodedPicture {
  enum class Kind { Bitmap, Metafile };
  Kind kind = Kind::Bitmap;
  // A bitmap's natural size in pixels, and its pixels: fewer than that when it was shrunk to
  // fit.
  int natural_width = 0;
  int natural_height = 0;
  Raster raster;
  // Icons, and pictures of the formats that carry transparency, have transparent pixels, drawn
  // over the frame colour; other bitmaps are opaque. Premultiplied: each colour already
  // multiplied by its alpha (as the pictures of the library decoders are), else straight.
  bool has_alpha = false;
  bool premultiplied = false;
  // A metafile's bytes and what was parsed from them (its records point into the bytes).
  std::shared_ptr<const std::string> metafile_bytes;
  Metafile metafile;
};

// Decodes a picture, one load within `budget` (load_budget.h). A bitmap larger than
// `fit_width` × `fit_height` pixels (0 for no bound) comes back at the size the frame fits it to
// (FittedSize), keeping its natural size: a BMP or JPEG is read in pieces and shrunk as it is
// decoded, so that neither the whole file nor the larger picture is ever held. The other kinds
// are read whole, their bytes charged while they are loaded: an icon is decoded whole, then
// shrunk; a format that a library decodes (library_decoders.h) goes to it; a metafile is
// parsed, to be played at the size it is shown at. Empty when the bytes cannot be decoded or
// the load would go beyond its budget.
std::optional<DecodedPicture> DecodePicture(PictureSource& file, int fit_width, int fit_height,
                                            LoadBudget& budget);
std::optional<DecodedPicture> DecodePictureFile(const Text& path, int fit_width, int fit_height,
                                                LoadBudget& budget);
// The same, each with a budget of its own.
std::optional<DecodedPicture> DecodePicture(std::string_view bytes, int fit_width, int fit_height);
std::optional<DecodedPicture> DecodePictureFile(const Text& path, int fit_width, int fit_height);

}  // namespace tz::pictures
