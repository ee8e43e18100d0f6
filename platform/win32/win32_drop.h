// Files dropped on a form's window from the desktop, as the shell delivers them: WM_DROPFILES
// to a window that takes them.
#pragma once

#include <vector>

#include "platform/forms/form.h"
#include "platform/win32/win32_sdk.h"

#include <shellapi.h>

namespace tz::win32 {

// Makes `window` (the form's, or one of its pictures', which cover it) take dropped files when
// `form` has a handler for them (Form::FilesDropped).
void AcceptDroppedFiles(HWND window, const tz::forms::Form& form);

// A drop on a control of a form that takes drops, handed on to the form's window: the
// outermost of the control's ancestors that take dropped files.
void PassDropToForm(HWND control, HDROP drop);

// The full paths that a drop carries, in the order given; ends the drop, whose handle is freed.
std::vector<tz::Text> TakeDroppedFiles(HDROP drop);

}  // namespace tz::win32
