#include "platform/qt/qt_picture.h"

#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/metafile/check.h"
#include "platform/metafile/played_records.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/raster.h"
#include "platform/qt/metafile/qt_metafile_player.h"
#include "platform/runtime.h"

namespace tz::qt {

forms::Twips QtPicture::Width() const {
  return static_cast<forms::Twips>(PixelSize().width()) * platform::Screen().TwipsPerPixelX();
}

forms::Twips QtPicture::Height() const {
  return static_cast<forms::Twips>(PixelSize().height()) * platform::Screen().TwipsPerPixelY();
}

void QtPicture::Draw(QPainter& painter, const QRect& target) const {
  if (target.isEmpty()) return;
  painter.drawImage(target.topLeft(), Render(target.size()));
}

namespace {

// An image of `size` within the picture memory budget.
bool FitsBudget(QSize size) {
  return static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4 <=
         pictures::kPictureMemoryBudget;
}

}  // namespace

// At its own size a bitmap shows its own pixels; scaled, it is resampled smoothly (averaging
// when shrunk).
QImage BitmapPicture::Render(QSize size) const {
  if (size == image_.size()) return image_;
  if (size.isEmpty() || !FitsBudget(size)) return QImage();
  return image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ImageOf(pictures::Raster raster, bool alpha, bool premultiplied) {
  auto* pixels = new std::vector<std::uint32_t>(std::move(raster.pixels));
  return QImage(
      reinterpret_cast<uchar*>(pixels->data()), raster.width, raster.height,
      static_cast<qsizetype>(raster.width) * 4,
      !alpha          ? QImage::Format_RGB32
      : premultiplied ? QImage::Format_ARGB32_Premultiplied
                      : QImage::Format_ARGB32,
      [](void* owned) { delete static_cast<std::vector<std::uint32_t>*>(owned); }, pixels);
}

namespace {

// What tells a file's content apart from what it held before: its size and its time of change.
bool Stamp(const Text& path, std::uintmax_t& bytes, std::int64_t& modified) {
  const std::filesystem::path file(text::ToFileName(path));
  std::error_code error;
  bytes = std::filesystem::file_size(file, error);
  if (error) return false;
  modified = std::filesystem::last_write_time(file, error).time_since_epoch().count();
  return !error;
}

}  // namespace

void BitmapPicture::SetSource(const Text& path) {
  from_file_ = true;
  Source source{path, 0, 0};
  if (Stamp(path, source.bytes, source.modified)) source_ = std::move(source);
}

void BitmapPicture::KeepShown(const QImage& shown) const {
  if (!from_file_ || shown.isNull() || shown.width() > image_.width() ||
      shown.height() > image_.height()) {
    return;
  }
  const bool smaller = shown.size() != image_.size();
  image_ = shown;
  covers_ = shown.size();
  // The larger copy and the decoder's buffers, freed, go back to the system rather than stay in
  // the allocator's pools, where they would count against every frame on the desktop.
  if (smaller) malloc_trim(0);
}

bool BitmapPicture::WantsLarger(QSize size) const {
  if (!source_) return false;
  const QSize wanted = Bounded(size);
  return wanted.width() > covers_.width() || wanted.height() > covers_.height();
}

bool BitmapPicture::DecodeLarger(QSize size) const {
  if (!source_) return false;
  std::uintmax_t bytes = 0;
  std::int64_t modified = 0;
  std::optional<pictures::DecodedPicture> decoded;
  if (Stamp(source_->path, bytes, modified) && bytes == source_->bytes &&
      modified == source_->modified) {
    // The smallest proportional size that covers `size` in both directions, within the natural.
    const QSize wanted = Bounded(size);
    const double g = std::max(static_cast<double>(wanted.width()) / natural_.width(),
                              static_cast<double>(wanted.height()) / natural_.height());
    const QSize cover = QSize(static_cast<int>(std::ceil(natural_.width() * g)),
                              static_cast<int>(std::ceil(natural_.height() * g)))
                            .boundedTo(natural_);
    decoded = pictures::DecodePictureFile(source_->path, cover.width(), cover.height());
    if (decoded && (decoded->kind != pictures::DecodedPicture::Kind::Bitmap ||
                    QSize(decoded->natural_width, decoded->natural_height) != natural_)) {
      decoded.reset();  // another picture now
    }
  }
  if (!decoded) {
    source_.reset();
    return false;
  }
  image_ = ImageOf(std::move(decoded->raster), decoded->has_alpha, decoded->premultiplied);
  covers_ = Bounded(size);
  return true;
}

MetafilePicture::MetafilePicture(std::shared_ptr<const std::string> bytes,
                                 pictures::Metafile metafile)
    : metafile_(std::move(metafile)), bytes_(metafile::KeepPlayedRecords(metafile_)) {
  bytes.reset();  // the file's bytes go once the played records are copied
}

QSize MetafilePicture::PixelSize() const {
  return QSize(qRound(Width() / platform::Screen().TwipsPerPixelX()),
               qRound(Height() / platform::Screen().TwipsPerPixelY()));
}

forms::Twips MetafilePicture::Width() const {
  return static_cast<forms::Twips>(metafile_.width_twips);
}

forms::Twips MetafilePicture::Height() const {
  return static_cast<forms::Twips>(metafile_.height_twips);
}

bool MetafilePicture::Play(QSize size, pictures::LoadBudget& budget) const {
  if (size.isEmpty()) return false;
  pictures::Reservation held(budget);
  if (!held.Resize(bytes_->size() + metafile::ImageBytes(size.width(), size.height()))) {
    return false;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return false;
  image.fill(Qt::transparent);
  if (!PlayMetafile(metafile_, image, budget)) return false;
  played_ = std::move(image);
  return true;
}

QImage MetafilePicture::Render(QSize size) const {
  if (size.isEmpty() || !FitsBudget(size)) return QImage();
  const bool covered =
      !played_.isNull() && played_.width() >= size.width() && played_.height() >= size.height();
  // Played again when larger, unless a playing at no larger a size was stopped already: then,
  // as after a stopped playing, what was played before is scaled.
  const bool stopped_before = !too_much_.isEmpty() && size.width() >= too_much_.width() &&
                              size.height() >= too_much_.height();
  if (!covered && !stopped_before) {
    pictures::LoadBudget budget;  // a playing at a larger size is a load of its own
    if (!Play(size, budget)) too_much_ = size;
  }
  if (played_.isNull()) return QImage();
  if (played_.size() == size) return played_;
  return played_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tz::qt
