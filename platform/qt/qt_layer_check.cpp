#include "platform/qt/qt_layer_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/qt_log.h"

namespace tz::qt {

namespace {

// Window managers answer in milliseconds; a loaded machine gets ample time.
constexpr int kAnswerMilliseconds = 1500;
const std::string kAbove = "_NET_WM_STATE_ABOVE";
const std::string kBelow = "_NET_WM_STATE_BELOW";
const std::string kSticky = "_NET_WM_STATE_STICKY";

bool Has(const std::vector<std::string>& states, const std::string& state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// A state asked for is taken when the window manager knows it and set it: without one, the
// property holds what the program wrote and nobody acts on it.
bool Taken(const std::vector<std::string>& states, const std::string& state) {
  return x11::Supported(state) && Has(states, state);
}

void CheckBand(x11::Window window, const std::vector<std::string>& states, const std::string& state,
               bool top, const char* meaning) {
  if (Taken(states, state)) return;
  const std::string refusal = x11::Supported(state) ? "the window manager ignored " + state
                                                    : "no running window manager supports " + state;
  LogOnce(refusal + ": the frame is not kept " + meaning + " other windows; it is " +
          (top ? "raised" : "lowered") + " once instead");
  x11::Restack(window, top);
}

void CheckRemoved(const std::vector<std::string>& states, const std::string& state) {
  if (!Has(states, state)) return;
  LogOnce("the window manager kept " + state + " on the frame after it was asked to remove it");
}

// On every workspace: the sticky state, or the desktop number that stands for all of them.
// A window manager without workspaces has nothing to put the frame on.
void CheckEveryWorkspace(x11::Window window, const std::vector<std::string>& states) {
  if (!x11::Supported("_NET_WM_DESKTOP") && !x11::Supported(kSticky)) return;
  if (Has(states, kSticky) || x11::Desktop(window) == x11::kAllDesktops) return;
  LogOnce("the window manager did not put the frame on every workspace");
}

}  // namespace

LayerCheck::LayerCheck() {
  timer_.setSingleShot(true);
  timer_.setInterval(kAnswerMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] { CheckAll(); });
}

void LayerCheck::Expect(x11::Window window, Layer layer) {
  if (!x11::Available()) return;
  pending_[window] = layer;
  timer_.start();
}

void LayerCheck::CheckAll() {
  std::map<x11::Window, Layer> pending;
  pending.swap(pending_);
  for (const auto& [window, layer] : pending) Check(window, layer);
}

void LayerCheck::Check(x11::Window window, Layer layer) {
  if (!x11::Mapped(window)) return;  // hidden or gone: no layer to see
  const std::vector<std::string> states = x11::States(window);
  switch (layer) {
    case Layer::Above:
      CheckBand(window, states, kAbove, true, "in front of");
      CheckRemoved(states, kBelow);
      break;
    case Layer::Normal:
      CheckRemoved(states, kAbove);
      CheckRemoved(states, kBelow);
      break;
    case Layer::Below:
      CheckBand(window, states, kBelow, false, "behind");
      CheckRemoved(states, kAbove);
      CheckEveryWorkspace(window, states);
      break;
  }
}

}  // namespace tz::qt
