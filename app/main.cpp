// The program's entry: the platform's backend, then Main and the event loop.
#include "core/command_options.h"
#include "core/module_tazel.h"
#include "core/startup_picture.h"
#include "platform/entry.h"

int main(int argc, char** argv) {
  return tz::platform::Run(argc, argv, &tz::Main, &tz::StartupPictureOf, &tz::AnswerCommandOption);
}
