// Checks, once the window manager has had time to answer, that a frame's layer requests were
// taken. A request it does not support or ignored is logged once and answered with a single
// restack instead.
#pragma once

#include <QObject>
#include <QTimer>
#include <map>

#include "platform/qt/x11.h"

namespace tz::qt {

enum class Layer { Above, Normal, Below };

class LayerCheck : public QObject {
 public:
  LayerCheck();
  // The window should now be in this layer; the last expectation before the check counts.
  void Expect(x11::Window window, Layer layer);

 private:
  struct Look {
    Layer layer;
    bool last;  // a second look, after which a state still missing counts as refused
  };
  void CheckAll();
  // Logs and restacks for what was refused; true when a supported state is still missing and
  // deserves a last look.
  static bool Check(x11::Window window, Layer layer, bool last);

  QTimer timer_;
  std::map<x11::Window, Look> pending_;
};

}  // namespace tz::qt
