#include "platform/qt/qt_monitor_watch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <vector>

#include "platform/forms/form.h"
#include "platform/qt/qt_forms.h"

namespace tz::qt {

namespace {

// One change of monitors comes as several signals (an output off, the others moved, a new
// primary); the forms hear of it once this long after the last.
constexpr int kSettleMilliseconds = 300;

struct PlaceBefore {
  HWND hwnd;
  forms::Twips left, top, width, height;
};

class MonitorWatch : public QObject {
 public:
  MonitorWatch() : QObject(qApp) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] { Report(); });
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
      Watch(screen);
      Changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { Changed(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { Changed(); });
    for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
  }

 private:
  void Watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { Changed(); });
  }

  // The first signal of a change keeps the forms' places; each one puts the report off.
  void Changed() {
    if (!settle_.isActive()) before_ = Places();
    settle_.start();
  }

  static std::vector<PlaceBefore> Places() {
    std::vector<PlaceBefore> places;
    for (const HWND hwnd : QtForms::FormHandles()) {
      const forms::Control* form = QtForms::ControlOf(hwnd);
      places.push_back({hwnd, form->Left(), form->Top(), form->Width(), form->Height()});
    }
    return places;
  }

  // A form unloaded meanwhile has no peer any more and hears nothing.
  void Report() {
    const std::vector<PlaceBefore> places = std::move(before_);
    before_.clear();
    for (const PlaceBefore& place : places) {
      if (QtFormPeer* peer = QtForms::PeerOf(place.hwnd)) {
        peer->Model().InputDisplayChanged(place.left, place.top, place.width, place.height);
      }
    }
  }

  QTimer settle_;
  std::vector<PlaceBefore> before_;
};

}  // namespace

void InstallMonitorWatch() {
  new MonitorWatch;
}

}  // namespace tz::qt
