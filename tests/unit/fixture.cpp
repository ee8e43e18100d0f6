/*
 * Builds and tears down one program per test on the fake backend. The constructor only prepares
 * folders, so a test can still change the fake before Start runs Main. The destructor drops the
 * program's global objects before it restores the current folder and deletes the temporary one.
 */
#include "fixture.h"

#include "tests/support/temp_folder.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/paths.h"

#include <string>

#include "dialogs/ccomdlg.h"
#include "platform/text.h"
#include "shortcut/shortcut_dialog.h"
#include "window/cform.h"

namespace tz::testing {

Text Native(std::u16string_view path) {
  Text native(path);
  std::replace(native.begin(), native.end(), u'/', platform::kPathSeparator);
  return native;
}

std::string NativeBytes(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '/', static_cast<char>(platform::kPathSeparator));
  return native;
}

ProgramTest::ProgramTest() : start_folder_(platform::CurrentFolder()) {
  temp_dir_ = MakeTempFolder("tazel-test");
  fake_.app_path = text::FromUtf8(temp_dir_.string());
}

ProgramTest::~ProgramTest() {
  UnloadShortcutDialog();
  FrameWindow.reset();
  ComDlg.reset();
  FormTool.reset();
  // A chosen file makes its folder the current one; the next test starts where this one did.
  platform::SetCurrentFolder(start_folder_);
  // A failed delete is reported here instead of being thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(temp_dir_, ignored);
}

void ProgramTest::Start() {
  Main();
}

}  // namespace tz::testing
