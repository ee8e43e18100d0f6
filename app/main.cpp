// The program's entry: the Qt backend on Linux desktops, then Main and the event loop.
#include "core/module_tazel.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
  return tz::qt::Run(argc, argv, &tz::Main);
}
