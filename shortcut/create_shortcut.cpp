/*
 * Turns the dialog's choices into a shortcut file and tells the user the outcome in message boxes.
 * The steps depend on their order: confirm, find the destination folder, check the name against
 * that folder, make the data folder, write the link. The return value tells the dialog whether it
 * may close, not whether a link was written.
 */
#include "shortcut/create_shortcut.h"

#include "core/data_folder.h"
#include "core/messages.h"
#include "core/module_tazel.h"
#include "platform/forms/form.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "shortcut/cshelllink.h"

namespace tz {

// Not owned here: ShortcutWindow holds the form, and UnloadShortcutDialog clears this pointer.
forms::Form* ShortcutDialog = nullptr;

namespace {

inline const Text kQuestion = u"ｼｮｰﾄｶｯﾄを作成します。\r\nよろしいですか？";
inline const Text kFailed = u"ｼｮｰﾄｶｯﾄの作成に失敗しました。";
inline const Text kCreated = u"ｼｮｰﾄｶｯﾄを登録しました。";
inline const Text kSystemStartupName =
    u"この名前はシステムの自動起動で使われています。\r\n別のショートカット名を指定してください。";
inline const Text kNameTooLong =
    u"ショートカット名が長すぎます。\r\n短いショートカット名を指定してください。";

HWND DialogWindow() {
  return ShortcutDialog != nullptr ? ShortcutDialog->hWnd() : 0;
}

// The folder, a separator unless the folder ends with one, the name and ".lnk".
Text LinkPath(const Text& folder, const Text& name) {
  // A root folder already ends with the separator: where that is a slash, "/" and "a" give
  // "/a.lnk", without doubling it.
  const bool ends_with_separator = !folder.empty() && folder.back() == platform::kPathSeparator;
  return (ends_with_separator ? folder + name : platform::JoinPath(folder, name)) + u".lnk";
}

}  // namespace

bool CreateShortcut(Text name, ShortcutPlace place, Text folder, Text data_file) {
  cShellLink shell_link;
  // Declining counts as finished: true lets the dialog close with nothing written.
  if (platform::MsgBox(kQuestion, kSystemModalQuestion, kMessageTitle) != platform::vbYes)
    return true;

  Text destination;
  bool found = true;
  switch (place) {
    case kPlaceDesktop:
      found = shell_link.GetSystemFolderPath(DialogWindow(), platform::CSIDL_DESKTOP, destination);
      break;
    case kPlaceStartup:
      found = shell_link.GetSystemFolderPath(DialogWindow(), platform::CSIDL_STARTUP, destination);
      break;
    case kPlaceFolder:
      destination = folder;
      break;
    // ShortcutPlace is a plain 16-bit integer, so a value such as 3 can arrive; it ends in the
    // failure message.
    default:
      found = false;
  }
  if (!found) {
    platform::MsgBox(kFailed, kSystemModalInformation, kMessageTitle);
    return true;
  }
  // A name the folder cannot take is refused as the dialog refuses its fields: the user chooses
  // another.
  switch (platform::CheckShortcutName(destination, name)) {
    case platform::ShortcutNameFault::kTooLong:
      platform::MsgBox(kNameTooLong, kSystemModalError, kMessageTitle);
      return false;
    case platform::ShortcutNameFault::kSystemStartup:
      platform::MsgBox(kSystemStartupName, kSystemModalError, kMessageTitle);
      return false;
    case platform::ShortcutNameFault::kNone:
      break;
  }

  // The shortcut starts the program in the data folder, where its bare file name is found.
  MakeDataFolder();
  const Text exe_file = platform::JoinPath(AppDir, platform::kProgramFileName);
  // The empty icon file leaves the icon to the program; an empty data_file gives the link no
  // arguments.
  const bool written = shell_link.CreateShellLink(LinkPath(destination, name), exe_file, DataDir,
                                                  data_file, Text(), 0, platform::SW_SHOW);
  platform::MsgBox(written ? kCreated : kFailed, kSystemModalInformation, kMessageTitle);
  return true;
}

}  // namespace tz
