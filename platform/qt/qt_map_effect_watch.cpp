#include "platform/qt/qt_map_effect_watch.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/qt_log.h"
#include "platform/qt/x11.h"

namespace tz::qt {

namespace {

using Clock = std::chrono::steady_clock;

// Longer than the manager's effect of a window being shown, with room for a loaded machine.
constexpr auto kEffectTime = std::chrono::milliseconds(1000);
// Past the manager's own effect of the switch.
constexpr int kSwitchOverMilliseconds = 600;
constexpr int kWithdrawnLookMilliseconds = 50;
constexpr int kWithdrawnLooks = 40;
// States that the manager keeps of its own, which a client does not ask for.
const std::vector<std::string> kManagersStates = {"_NET_WM_STATE_FOCUSED", "_NET_WM_STATE_HIDDEN"};

bool CutsEffectsShort() {
  return x11::ManagerName() == "Mutter";
}

// The program's window with that id, while it still wants it shown. (The toolkit takes a window
// on another workspace for minimised where the manager marks it Iconic, as mutter does.)
QWidget* ShownWindow(x11::Window window) {
  QWidget* widget = QWidget::find(static_cast<WId>(window));
  return widget != nullptr && widget->isWindow() && widget->isVisible() ? widget : nullptr;
}

// One window withdrawn and, once the manager has let it go, mapped again with the workspace and
// the states it had.
class ShowAgain : public QObject {
 public:
  static void Start(x11::Window window) {
    if (ShownWindow(window) != nullptr) new ShowAgain(window);
  }

 private:
  explicit ShowAgain(x11::Window window)
      : QObject(qApp), window_(window), desktop_(x11::Desktop(window)) {
    for (std::string& state : x11::States(window)) {
      if (std::find(kManagersStates.begin(), kManagersStates.end(), state) ==
          kManagersStates.end()) {
        states_.push_back(std::move(state));
      }
    }
    LogOnce(
        "a workspace switch cut short the window manager's showing of a window; showing it again");
    x11::Withdraw(window);
    Look();
  }

  void Look() {
    if (!x11::Withdrawn(window_) && ++looks_ < kWithdrawnLooks) {
      QTimer::singleShot(kWithdrawnLookMilliseconds, this, [this] { Look(); });
      return;
    }
    // The program may have hidden or closed the window meanwhile.
    if (ShownWindow(window_) != nullptr) {
      if (!states_.empty()) x11::ChangeStates(window_, states_, true);
      if (desktop_) x11::SetDesktop(window_, *desktop_);
      x11::Map(window_);
    }
    deleteLater();
  }

  x11::Window window_;
  std::optional<std::uint32_t> desktop_;
  std::vector<std::string> states_;
  int looks_ = 0;
};

// The program's windows that a workspace switch may have caught while the manager showed them:
// mapped shortly before a switch or shortly after one, and kept on a workspace other than the
// one switched to. (A window that the manager puts on the new workspace is shown as ever, and
// one on every workspace stays in view through the switch.)
class SwitchCatch {
 public:
  std::vector<x11::Window> Switched(std::uint32_t to) {
    Forget();
    switch_ = Switch{Clock::now(), to, {}};
    for (const auto& [window, time] : maps_) {
      if (Elsewhere(window, to)) switch_->caught.insert(window);
    }
    maps_.clear();
    return {switch_->caught.begin(), switch_->caught.end()};
  }

  // A window mapped again after the switch caught it is not caught twice.
  bool Mapped(x11::Window window) {
    Forget();
    maps_[window] = Clock::now();
    return switch_ && Elsewhere(window, switch_->to) && switch_->caught.insert(window).second;
  }

 private:
  struct Switch {
    Clock::time_point time;
    std::uint32_t to;
    std::set<x11::Window> caught;
  };

  static bool Elsewhere(x11::Window window, std::uint32_t to) {
    const std::optional<std::uint32_t> desktop = x11::Desktop(window);
    return desktop && *desktop != x11::kAllDesktops && *desktop != to;
  }

  void Forget() {
    const Clock::time_point now = Clock::now();
    std::erase_if(maps_, [now](const auto& entry) { return now - entry.second > kEffectTime; });
    if (switch_ && now - switch_->time > kEffectTime) switch_.reset();
  }

  std::map<x11::Window, Clock::time_point> maps_;
  std::optional<Switch> switch_;
};

void ShowAgainLater(std::vector<x11::Window> windows) {
  if (windows.empty() || !CutsEffectsShort()) return;
  QTimer::singleShot(kSwitchOverMilliseconds, qApp, [windows] {
    for (x11::Window window : windows) ShowAgain::Start(window);
  });
}

}  // namespace

void InstallMapEffectWatch() {
  if (!x11::Available()) return;
  static SwitchCatch catches;
  x11::OnMapped([](x11::Window window) {
    QWidget* widget = QWidget::find(static_cast<WId>(window));
    if (widget != nullptr && widget->isWindow() && catches.Mapped(window)) {
      ShowAgainLater({window});
    }
  });
  x11::OnDesktopSwitched([] { ShowAgainLater(catches.Switched(x11::CurrentDesktop())); });
}

}  // namespace tz::qt
