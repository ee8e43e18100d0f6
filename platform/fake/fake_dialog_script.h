// What the user does in the fake backend's common dialogs, and what the program handed to them.
//
// Script the answers before the program opens a dialog; each dialog takes the next answer of its
// kind, and a dialog with no answer left is cancelled:
//
//   fake_.dialogs.files.push_back(u"/home/me/Pictures/a.bmp");  // open or save: chooses the path
//   fake_.dialogs.files.push_back(std::nullopt);                // open or save: cancels
//   fake_.dialogs.folders.push_back(u"/home/me/Links");         // folder browser: chooses it
//   fake_.dialogs.colors.push_back(0x0000FF);                   // colour dialog: red (0x00BBGGRR)
//   fake_.dialogs.fonts.push_back(fake::FontAnswer{log_font});  // font dialog
//
// A chosen file is the final full path, as the dialog hands it back: no filter or default
// extension is applied. A path that does not fit into the record's buffer fails the dialog, as
// the real one does. When the chosen file's folder exists it becomes the process's current
// folder, as with the real dialog. A chosen folder of empty text stands for an item without a
// file-system path.
//
// Afterwards the records as the program filled them are in open_dialogs, save_dialogs,
// color_dialogs, font_dialogs and folder_dialogs, in order.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/global_memory.h"
#include "platform/text.h"

namespace tz::fake {

// The font dialog's answer: the font chosen and, when given, the colour chosen with the effects.
struct FontAnswer {
  platform::LOGFONT log_font;
  std::optional<COLORREF> color;
};

struct ColorDialogCall {
  platform::CHOOSECOLOR record;
  // The custom colours as the dialog found them (record.lpCustColors is gone after the call).
  std::array<COLORREF, 16> custom_colors{};
};

struct FontDialogCall {
  platform::CHOOSEFONT record;
  // The font record as the dialog found it (record.lpLogFont is gone after the call).
  platform::LOGFONT log_font;
};

struct FakeDialogScript {
  // The answers, taken from the front; std::nullopt cancels.
  std::deque<std::optional<Text>> files;
  std::deque<std::optional<Text>> folders;
  std::deque<std::optional<COLORREF>> colors;
  std::deque<std::optional<FontAnswer>> fonts;

  // Runs while an open or save dialog is open, before it answers: what another program does
  // meanwhile.
  std::function<void()> while_open;

  // The records handed over, before the dialog wrote into them.
  std::vector<platform::OPENFILENAME> open_dialogs;
  std::vector<platform::OPENFILENAME> save_dialogs;
  std::vector<ColorDialogCall> color_dialogs;
  std::vector<FontDialogCall> font_dialogs;
  std::vector<platform::BROWSEINFO> folder_dialogs;

  // GetDeviceCaps(LOGPIXELSY) of every device context.
  int pixels_per_inch_y = 96;
  // Makes the next GlobalAlloc or GlobalLock fail.
  bool global_alloc_fails = false;
  bool global_lock_fails = false;
  // The global memory blocks; BlocksHeld() is 0 when everything was released.
  platform::GlobalHeap heap;
  // Item ID lists handed out by the folder browser and not yet released.
  int item_lists_held = 0;
};

}  // namespace tz::fake
