/*
 * Decodes a picture on a worker thread before it is asked for, and measures an X monitor. The
 * worker publishes the size that the callback gives, then decodes. Take compares path and size,
 * then either joins the worker and moves the picture out or cancels.
 */
#include "platform/qt/picture_prefetch.h"

#include <xcb/xcb.h>

#include "platform/qt/x11_xinerama.h"

namespace tz::qt {

PicturePrefetch::PicturePrefetch(Text path, std::function<std::optional<pictures::Size>()> fit)
    : path_(std::move(path)), fit_(fit_promise_.get_future()) {
  worker_ = std::thread([this, fit = std::move(fit)] {
    const std::optional<pictures::Size> bound = fit();
    fit_promise_.set_value(bound);
    if (bound) decoded_ = pictures::DecodePictureFile(path_, bound->width, bound->height, budget_);
  });
}

PicturePrefetch::~PicturePrefetch() {
  Cancel();
}

void PicturePrefetch::Cancel() {
  // Cancelling comes before the join, which would otherwise wait for the whole decoding.
  budget_.Cancel();
  Wait();
}

void PicturePrefetch::Wait() {
  if (worker_.joinable()) worker_.join();
}

bool PicturePrefetch::Take(const Text& path, pictures::Size fit,
                           std::optional<pictures::DecodedPicture>& picture) {
  // A true result only says that path and size matched; the picture is empty when decoding gave
  // none.
  if (path != path_ || fit_.get() != fit) {
    Cancel();
    return false;
  }
  Wait();
  picture = std::move(decoded_);
  return true;
}

std::optional<pictures::Size> XMonitorSize(std::optional<platform::PixelPoint> corner) {
  int number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &number);
  std::optional<pictures::Size> size;
  if (xcb_connection_has_error(connection) == 0) {
    std::vector<platform::PixelRect> monitors = x11::XineramaHeads(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0 && i < number; ++i) xcb_screen_next(&screens);
    if (monitors.empty() && screens.rem > 0) {
      monitors.push_back({0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels});
    }
    if (!monitors.empty()) {
      const platform::PixelRect& monitor = platform::MonitorAt(monitors, corner);
      size = pictures::Size{monitor.width, monitor.height};
    }
  }
  // xcb_connect returns an object even on failure, and that must be released too.
  xcb_disconnect(connection);
  return size;
}

}  // namespace tz::qt
