#include "platform/pictures/picture_source.h"

#include <algorithm>

namespace tz::pictures {

PictureSource::PictureSource(std::string_view bytes) : memory_(bytes), size_(bytes.size()) {}

PictureSource::PictureSource(std::unique_ptr<platform::FileReader> file, LoadBudget& budget)
    : file_(std::move(file)), size_(file_->Size()), window_reservation_(budget) {}

std::optional<std::string_view> PictureSource::At(std::uint64_t offset, std::size_t count) {
  if (offset > size_ || count > size_ - offset) return std::nullopt;
  if (!file_) return memory_.substr(static_cast<std::size_t>(offset), count);
  const bool inside = offset >= window_start_ && offset - window_start_ <= window_.size() &&
                      count <= window_.size() - (offset - window_start_);
  if (!inside && !Fill(offset, count)) return std::nullopt;
  return std::string_view(window_).substr(static_cast<std::size_t>(offset - window_start_), count);
}

std::string_view PictureSource::From(std::uint64_t offset, std::size_t most) {
  if (offset >= size_ || most == 0) return {};
  if (!file_) return memory_.substr(static_cast<std::size_t>(offset), most);
  // What the window already holds from `offset` is enough: asking for a whole window from every
  // offset would read the file again at each step of a reader that moves a little at a time.
  const bool inside = offset >= window_start_ && offset - window_start_ < window_.size();
  if (!inside && !Fill(offset, 1)) return {};
  return std::string_view(window_).substr(static_cast<std::size_t>(offset - window_start_), most);
}

// Reads the window anew from `offset`: at least `count` bytes, and as many more of the file as
// the window's usual size takes. A file that shrank since it was opened fails here.
bool PictureSource::Fill(std::uint64_t offset, std::size_t count) {
  const std::size_t length = static_cast<std::size_t>(
      std::min<std::uint64_t>(size_ - offset, std::max(count, kWindowBytes)));
  if (!window_reservation_->Resize(std::max<std::uint64_t>(window_reservation_->Bytes(), length))) {
    return false;
  }
  window_.clear();
  window_start_ = offset;
  window_.resize(length);
  std::size_t filled = 0;
  while (filled < length) {
    const std::optional<std::size_t> got =
        file_->Read(offset + filled, window_.data() + filled, length - filled);
    if (!got || *got == 0) break;
    filled += *got;
  }
  window_.resize(filled);
  return filled >= count;
}

}  // namespace tz::pictures
