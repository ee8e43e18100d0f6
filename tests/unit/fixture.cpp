#include "fixture.h"

#include <unistd.h>

#include <string>

#include "dialogs/ccomdlg.h"
#include "platform/text.h"
#include "shortcut/shortcut_dialog.h"
#include "window/cform.h"

namespace tz::testing {

ProgramTest::ProgramTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tazel-test-XXXXXX").string();
  temp_dir_ = mkdtemp(pattern.data());
  fake_.app_path = text::FromUtf8(temp_dir_.string());
}

ProgramTest::~ProgramTest() {
  UnloadShortcutDialog();
  FrameWindow.reset();
  ComDlg.reset();
  FormTool.reset();
  std::error_code ignored;
  std::filesystem::remove_all(temp_dir_, ignored);
}

void ProgramTest::Start() {
  Main();
}

}  // namespace tz::testing
