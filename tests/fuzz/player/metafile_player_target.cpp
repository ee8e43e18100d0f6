/*
 * Plays an expanded fuzz input into a small transparent image and reports whether the player
 * altered that image's size or format.
 */
#include "tests/fuzz/player/metafile_player_target.h"

#include <QImage>
#include <algorithm>

#include "platform/pictures/metafile.h"
#include "platform/pictures/shrink.h"
#include "platform/qt/metafile/qt_metafile_player.h"
#include "tests/fuzz/targets/expand.h"

namespace tz::fuzz {

std::string PlayMetafileInput(std::string_view input) {
  // The parsed records are views into this string, so it must outlive the playing.
  const std::string file = Expand(input);
  const auto metafile = pictures::ParseMetafile(file);
  // A rejected input is a pass, not a failure.
  if (!metafile) return {};
  // At 96 dots per inch, as the frame shows it on such a screen.
  const int width = std::max(1, static_cast<int>(std::min(metafile->width_twips / 15, 1e6)));
  // Capped before the cast, which is undefined beyond int's range; 10 twips truncate to 0 and
  // become 1.
  const int height = std::max(1, static_cast<int>(std::min(metafile->height_twips / 15, 1e6)));
  const pictures::Size fitted = pictures::FittedSize(width, height, 128, 96);
  QImage image(fitted.width, fitted.height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  qt::PlayMetafile(*metafile, image);
  if (image.size() != QSize(fitted.width, fitted.height) ||
      image.format() != QImage::Format_ARGB32_Premultiplied)
    return "the player changed the image it plays into";
  return {};
}

}  // namespace tz::fuzz
