// The display modes on a real X display, applied to a hidden frame as a restore at start does:
// the frame's states go into its property before it is mapped, and it comes up managed in its
// mode's layer, at its place and size. Needs an X display with an EWMH window manager (the
// end-to-end test of the display modes runs it on one); anywhere else it is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>

#include "core/module_tazel.h"
#include "platform/backend.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_windows.h"
#include "platform/qt/x11.h"
#include "window/cform.h"
#include "window/display_mode.h"
#include "window/form_tazel.h"

namespace tz::testing {
namespace {

namespace x11 = qt::x11;

constexpr int kWaitMilliseconds = 30000;

// Handles events until the condition holds or the wait is over; returns the condition.
bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < kWaitMilliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return condition();
}

bool HasState(x11::Window window, const std::string& state) {
  const auto states = x11::States(window);
  return std::find(states.begin(), states.end(), state) != states.end();
}

bool Managed(x11::Window window) {
  const auto listed = x11::TopLevelWindows();
  return x11::Mapped(window) && std::find(listed.begin(), listed.end(), window) != listed.end();
}

class QtLayersTest : public ::testing::TestWithParam<std::int16_t> {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "tazel_backend_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }

  void SetUp() override {
    if (!x11::Supported("_NET_WM_STATE_BELOW")) {
      GTEST_SKIP() << "needs an X display with an EWMH window manager";
    }
    platform::BackendTable table = platform::Backend();
    table.runtime = &runtime_;
    table.forms = &forms_;
    table.windows = &windows_;
    platform::Connect(table);
  }

  void TearDown() override {
    FrameWindow.reset();
    FormTool.reset();
    platform::Connect({});
  }

  qt::QtRuntime runtime_{""};
  qt::QtForms forms_;
  qt::QtWindows windows_;
};

TEST_P(QtLayersTest, HiddenFrameComesUpManagedInItsLayer) {
  const std::int16_t mode = GetParam();
  FormTool = std::make_unique<cForm>();
  FrameWindow = std::make_unique<Form_TAZEL>();
  FrameWindow->Load();
  FrameWindow->Move(100 * 15, 80 * 15);
  const auto frame = static_cast<x11::Window>(FrameWindow->hWnd());
  auto* window = qt::QtForms::PeerOf(FrameWindow->hWnd())->Window();
  const QRect placed = window->geometry();
  ASSERT_FALSE(x11::Mapped(frame));

  SetDisplayMode(mode);
  const char* layer = mode == 1 ? "_NET_WM_STATE_ABOVE" : "_NET_WM_STATE_BELOW";
  ASSERT_TRUE(WaitFor([&] { return Managed(frame) && (mode == 2 || HasState(frame, layer)); }))
      << "the frame mapped, managed and in its layer";
  EXPECT_EQ(HasState(frame, "_NET_WM_STATE_ABOVE"), mode == 1);
  EXPECT_EQ(HasState(frame, "_NET_WM_STATE_BELOW"), mode == 3);
  EXPECT_TRUE(HasState(frame, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_EQ(x11::Desktop(frame) == x11::kAllDesktops || HasState(frame, "_NET_WM_STATE_STICKY"),
            mode == 3)
      << "on every workspace only when pinned";
  EXPECT_TRUE(FrameWindow->Visible());
  EXPECT_EQ(window->geometry(), placed);
}

INSTANTIATE_TEST_SUITE_P(Modes, QtLayersTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace tz::testing
