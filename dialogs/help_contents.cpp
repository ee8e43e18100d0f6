/*
 * Sets ComDlg's owner and help file path before asking for the contents; the result is not used.
 */
#include "dialogs/help_contents.h"

#include "core/module_tazel.h"
#include "dialogs/ccomdlg.h"
#include "platform/paths.h"
#include "window/form_tazel.h"

namespace tz {

void ShowHelpContents() {
  ComDlg->Form(*FrameWindow);
  ComDlg->Help_File(platform::JoinPath(AppDir, platform::kHelpFileName));
  ComDlg->ShowHelp(1);
}

}  // namespace tz
