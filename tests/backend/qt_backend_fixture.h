// The Qt backend connected for one test, with helpers that drive modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_runtime.h"

namespace tz::testing {

class QtBackendTest : public ::testing::Test {
 protected:
  QtBackendTest() : runtime_("") {
    platform::BackendTable table = previous_;
    table.runtime = &runtime_;
    table.forms = &forms_;
    table.dialogs = &dialogs_;
    table.help = &help_;
    platform::Connect(table);
  }
  ~QtBackendTest() override {
    for (QTimer* timer : timers_) delete timer;
    platform::Connect(previous_);
  }

  // Runs `fill` on the next modal dialog of type D once it is shown. `fill` ends the dialog;
  // should it leave the dialog open (a failed check), the dialog is rejected so that the test
  // goes on.
  template <class D>
  void WhenShown(std::function<void(D&)> fill) {
    auto* timer = new QTimer;
    timers_.push_back(timer);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fill] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      timer->stop();
      fill(*dialog);
      if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
        ADD_FAILURE() << "the dialog stayed open after it was filled in";
        dialog->reject();
      }
    });
    timer->start();
  }

  std::vector<QTimer*> timers_;
  platform::BackendTable previous_ = platform::Backend();
  qt::QtRuntime runtime_;
  qt::QtForms forms_;
  qt::QtDialogs dialogs_;
  qt::QtHelp help_;
};

}  // namespace tz::testing
