/*
 * Carries out a display mode as a pair of calls on FormTool, one for the parent and one for the
 * always-on-top band, then moves the check mark to match.
 */
#include "window/display_mode.h"

#include "core/module_tazel.h"
#include "window/cform.h"
#include "window/form_tazel.h"

namespace tz {

namespace {

void CheckDisplayItem(Form_TAZEL& frame, int mode) {
  for (int item = kModeInFront; item <= kModeBehind; ++item) {
    frame.SPop_2(item).SetChecked(item == mode);
  }
}

}  // namespace

void SetDisplayMode(const std::int16_t& mode) {
  Form_TAZEL& frame = *FrameWindow;
  switch (mode) {
    case kModeInFront:
      FormTool->Window_BottomMost(frame, 0);
      FormTool->Window_TopMost(frame, 1);
      break;
    case kModeNormal:
      FormTool->Window_BottomMost(frame, 0);
      FormTool->Window_TopMost(frame, 0);
      break;
    case kModeBehind:
      // Leaves the topmost band while still top-level, before the desktop window becomes its
      // parent.
      FormTool->Window_TopMost(frame, 0);
      FormTool->Window_BottomMost(frame, 1);
      frame.Show();
      break;
    default:
      // Returns before the check marks are touched, so they keep showing the mode in force.
      return;
  }
  CheckDisplayItem(frame, mode);
}

}  // namespace tz
