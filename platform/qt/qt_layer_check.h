// Checks, once the window manager has had time to answer, that a frame's layer requests were
// taken. A request it ignored is logged once and answered with a single restack instead.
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
  void CheckAll();
  static void Check(x11::Window window, Layer layer);

  QTimer timer_;
  std::map<x11::Window, Layer> pending_;
};

}  // namespace tz::qt
