// Writes a shortcut as the shortcut dialog's OK does, for the end-to-end tests:
//   tazel_make_shortcut APPDIR NAME PLACE FOLDER DATAFILE
// The question is answered Yes; the outcome message goes to standard output.
#include <cstdio>
#include <string>

#include "core/module_tazel.h"
#include "platform/fake/fake_backend.h"
#include "platform/runtime.h"
#include "shortcut/create_shortcut.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s APPDIR NAME PLACE FOLDER DATAFILE\n", argv[0]);
    return 2;
  }
  tz::fake::FakeBackend fake;
  fake.message_box_answers = {tz::platform::vbYes};
  tz::AppDir = tz::text::FromUtf8(argv[1]);
  tz::DataDir = tz::AppDir;  // a program folder the user can write, as the tests' copies are
  tz::CreateShortcut(tz::text::FromUtf8(argv[2]),
                     static_cast<tz::ShortcutPlace>(std::stoi(argv[3])),
                     tz::text::FromUtf8(argv[4]), tz::text::FromUtf8(argv[5]));
  for (const auto& box : fake.message_boxes)
    std::printf("%s\n", tz::text::ToUtf8(box.prompt).c_str());
  return fake.message_boxes.size() == 2 ? 0 : 1;
}
