// The start's first picture decoded on a worker thread while the toolkit starts: the frame data
// file named on the command line says which picture it is before any window exists. The worker
// only reads and decodes into plain memory (no toolkit call, no state of the program); the one
// request for that picture at the same fit takes what it decoded, on the user-interface thread,
// which builds and shows everything the user sees.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"
#include "platform/screen.h"

namespace tz::qt {

class PicturePrefetch {
 public:
  // Starts the worker: it asks `fit` for the bound to fit the picture into (an empty answer
  // stops it), then decodes `path` as the runtime's LoadPicture would.
  PicturePrefetch(Text path, std::function<std::optional<pictures::Size>()> fit);
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // When `path` fitted into `fit` is what the worker decoded: waits for it, moves its result
  // into `picture` (empty when the file could not be decoded) and returns true. False, leaving
  // `picture` alone, for any other request: the worker's decode, made for another bound (the
  // toolkit may lay out the monitors otherwise than the worker saw them), is cancelled and has
  // ended when this returns, so that it never runs beside the decode that replaces it. To be
  // asked once.
  bool Take(const Text& path, pictures::Size fit, std::optional<pictures::DecodedPicture>& picture);
  // The worker's load, for whoever took its picture to go on with (a metafile's playing).
  pictures::LoadBudget& Budget() { return budget_; }

 private:
  // Ends the worker: at once, when its decode is still wanted by nobody.
  void Cancel();
  void Wait();

  Text path_;
  pictures::LoadBudget budget_;  // the worker's load, cancelled from the interface thread
  std::promise<std::optional<pictures::Size>> fit_promise_;  // the bound, from the worker
  std::future<std::optional<pictures::Size>> fit_;
  std::optional<pictures::DecodedPicture> decoded_;  // written by the worker
  std::thread worker_;
};

// The size in pixels of the monitor at `corner` (MonitorAt) of the X display that DISPLAY names:
// of its Xinerama heads (which RandR keeps as its monitors, the primary first), else of its
// screen. Asked through a connection of its own (libxcb is thread-safe, so a worker may ask
// while the toolkit connects); empty when there is no display.
std::optional<pictures::Size> XMonitorSize(std::optional<platform::PixelPoint> corner);

}  // namespace tz::qt
