#include "platform/qt/qt_layer_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_log.h"

namespace tz::qt {

namespace {

// Window managers answer in milliseconds. A state that a window manager supports but has not
// set yet gets a second, later look, so that a loaded machine is not taken for a refusal.
constexpr int kFirstLookMilliseconds = 1500;
constexpr int kLastLookMilliseconds = 5000;
const std::string kAbove = "_NET_WM_STATE_ABOVE";
const std::string kBelow = "_NET_WM_STATE_BELOW";
const std::string kSticky = "_NET_WM_STATE_STICKY";

enum class Answer { Taken, Unsupported, NotYet };

// One request as the window shows it, what to say when it was not taken, and the restack that
// stands in for it (up or down), if any.
struct Finding {
  Answer answer;
  std::string refusal;
  std::optional<bool> restack_top;
};

bool Has(const std::vector<std::string>& states, const std::string& state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// Without a window manager that knows the state, the property holds what the program wrote and
// nobody acts on it.
Finding Band(const std::vector<std::string>& states, const std::string& state, bool top) {
  const char* meaning = top ? "in front of" : "behind";
  const std::string effect = std::string(": the frame is not kept ") + meaning +
                             " other windows; it is " + (top ? "raised" : "lowered") +
                             " once instead";
  if (!x11::Supported(state)) {
    return {Answer::Unsupported, "no running window manager supports " + state + effect, top};
  }
  return {Has(states, state) ? Answer::Taken : Answer::NotYet,
          "the window manager ignored " + state + effect, top};
}

Finding Removed(const std::vector<std::string>& states, const std::string& state) {
  return {Has(states, state) ? Answer::NotYet : Answer::Taken,
          "the window manager kept " + state + " on the frame after it was asked to remove it",
          std::nullopt};
}

// On every workspace: the sticky state, or the desktop number that stands for all of them.
// A window manager without workspaces has nothing to put the frame on.
Finding EveryWorkspace(x11::Window window, const std::vector<std::string>& states) {
  const bool none = !x11::Supported("_NET_WM_DESKTOP") && !x11::Supported(kSticky);
  const bool taken = none || Has(states, kSticky) || x11::Desktop(window) == x11::kAllDesktops;
  return {taken ? Answer::Taken : Answer::NotYet,
          "the window manager did not put the frame on every workspace", std::nullopt};
}

std::vector<Finding> Findings(x11::Window window, Layer layer) {
  const std::vector<std::string> states = x11::States(window);
  switch (layer) {
    case Layer::Above:
      return {Band(states, kAbove, true), Removed(states, kBelow)};
    case Layer::Normal:
      return {Removed(states, kAbove), Removed(states, kBelow)};
    case Layer::Below:
      return {Band(states, kBelow, false), Removed(states, kAbove), EveryWorkspace(window, states)};
  }
  return {};
}

}  // namespace

LayerCheck::LayerCheck() {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { CheckAll(); });
}

void LayerCheck::Expect(x11::Window window, Layer layer) {
  if (!x11::Available()) return;
  pending_[window] = {layer, false};
  timer_.start(kFirstLookMilliseconds);
}

void LayerCheck::CheckAll() {
  std::map<x11::Window, Look> pending;
  pending.swap(pending_);
  for (const auto& [window, look] : pending) {
    if (Check(window, look.layer, look.last)) pending_[window] = {look.layer, true};
  }
  if (!pending_.empty()) timer_.start(kLastLookMilliseconds);
}

bool LayerCheck::Check(x11::Window window, Layer layer, bool last) {
  if (!x11::Mapped(window)) return false;  // hidden or gone: no layer to see
  bool look_again = false;
  for (const Finding& finding : Findings(window, layer)) {
    if (finding.answer == Answer::Taken) continue;
    if (finding.answer == Answer::NotYet && !last) {
      look_again = true;
      continue;
    }
    LogOnce(finding.refusal);
    if (finding.restack_top) x11::Restack(window, *finding.restack_top);
  }
  return look_again;
}

}  // namespace tz::qt
