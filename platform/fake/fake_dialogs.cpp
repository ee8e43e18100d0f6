/*
 * Plays the user's part in the common dialogs. Each dialog first stores a copy of the record it
 * was given, then takes the next scripted answer of its kind and writes it into the caller's
 * record. Folder choices live on in a map until ILFree, so that SHGetPathFromIDList can look them
 * up. Memory calls go to the script's heap unless a failure flag is set.
 */
#include "platform/fake/fake_dialogs.h"

#include <cstring>

#include "platform/dialog_answers.h"
#include "platform/paths.h"

namespace tz::fake {

namespace {

template <class Answer>
std::optional<Answer> NextAnswer(std::deque<std::optional<Answer>>& answers) {
  // A used-up queue gives the same result as a scripted cancel, so callers need only one test.
  if (answers.empty()) return std::nullopt;
  std::optional<Answer> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

BOOL FakeDialogs::GetOpenFileNameA(platform::OPENFILENAME& ofn) {
  script_.open_dialogs.push_back(ofn);
  return AnswerFileDialog(ofn);
}

BOOL FakeDialogs::GetSaveFileNameA(platform::OPENFILENAME& ofn) {
  script_.save_dialogs.push_back(ofn);
  return AnswerFileDialog(ofn);
}

BOOL FakeDialogs::AnswerFileDialog(platform::OPENFILENAME& ofn) {
  // Runs before the answer is taken, so the callback can still queue the answer for this very
  // dialog.
  if (script_.while_open) script_.while_open();
  const std::optional<Text> chosen = NextAnswer(script_.files);
  // Cleared before the cancel test, so that a cancel after a path that did not fit reports 0 and
  // not the older error.
  last_error_ = 0;
  if (!chosen) return FALSE;
  if (platform::AnswerFileDialog(ofn, *chosen)) return TRUE;
  last_error_ = platform::FNERR_BUFFERTOOSMALL;
  return FALSE;
}

BOOL FakeDialogs::ChooseColorA(platform::CHOOSECOLOR& cc) {
  ColorDialogCall call{cc, {}};
  // The record holds only a pointer to the colours, so they are copied now, before the answer
  // overwrites entry 0.
  if (cc.lpCustColors != nullptr) std::copy_n(cc.lpCustColors, 16, call.custom_colors.begin());
  script_.color_dialogs.push_back(call);
  const std::optional<COLORREF> chosen = NextAnswer(script_.colors);
  if (!chosen) return FALSE;
  cc.rgbResult = *chosen;
  if (cc.lpCustColors != nullptr) cc.lpCustColors[0] = *chosen;
  return TRUE;
}

BOOL FakeDialogs::ChooseFontA(platform::CHOOSEFONT& cf) {
  FontDialogCall call{cf, {}};
  if (cf.lpLogFont != nullptr) std::memcpy(&call.log_font, cf.lpLogFont, sizeof call.log_font);
  script_.font_dialogs.push_back(call);
  const std::optional<FontAnswer> chosen = NextAnswer(script_.fonts);
  // The answer has already been taken from the queue here, even when there is no font record to
  // write it into.
  if (!chosen || cf.lpLogFont == nullptr) return FALSE;
  std::memcpy(cf.lpLogFont, &chosen->log_font, sizeof chosen->log_font);
  if (chosen->color) cf.rgbColors = *chosen->color;
  return TRUE;
}

platform::LPITEMIDLIST FakeDialogs::SHBrowseForFolder(platform::BROWSEINFO& bi) {
  script_.folder_dialogs.push_back(bi);
  const std::optional<Text> chosen = NextAnswer(script_.folders);
  if (!chosen) return nullptr;
  // The list is a bare number cast to a pointer, 0x5000 for the first and one more for each later
  // one. It serves as a map key and must never be dereferenced.
  auto* const pidl = reinterpret_cast<platform::LPITEMIDLIST>(next_item_list_++);
  item_lists_[pidl] = *chosen;
  ++script_.item_lists_held;
  // The display name is the part after the last separator: /home/me/Links gives Links. A path
  // without a separator is used whole.
  const std::size_t slash = chosen->rfind(platform::kPathSeparator);
  platform::WriteBuffer(
      bi.pszDisplayName, bi.pszDisplayName.size(),
      text::ToFileName(slash == Text::npos ? *chosen : chosen->substr(slash + 1)));
  return pidl;
}

BOOL FakeDialogs::SHGetPathFromIDList(platform::LPCITEMIDLIST pidl, std::string& path) {
  auto it = item_lists_.find(pidl);
  // An unknown or released list fails like an item with no path. The buffer then becomes an empty
  // C string but keeps its size.
  if (it == item_lists_.end() || it->second.empty()) {
    if (!path.empty()) path[0] = '\0';
    return FALSE;
  }
  return platform::WriteBuffer(path, path.size(), text::ToFileName(it->second)) ? TRUE : FALSE;
}

void FakeDialogs::ILFree(platform::LPITEMIDLIST pidl) {
  // Only a list still in the map lowers the count, so releasing one twice or passing null leaves
  // it unchanged.
  if (item_lists_.erase(pidl) == 1) --script_.item_lists_held;
}

int FakeDialogs::GetDeviceCaps(HDC, int index) {
  return index == platform::LOGPIXELSY ? script_.pixels_per_inch_y : 0;
}

HGLOBAL FakeDialogs::GlobalAlloc(UINT, std::size_t bytes) {
  // The flag is read but not reset, so allocations keep failing until the test clears it.
  if (script_.global_alloc_fails) return 0;
  return script_.heap.Alloc(bytes);
}

void* FakeDialogs::GlobalLock(HGLOBAL memory) {
  if (script_.global_lock_fails) return nullptr;
  return script_.heap.Lock(memory);
}

BOOL FakeDialogs::GlobalUnlock(HGLOBAL memory) {
  return script_.heap.Unlock(memory);
}

HGLOBAL FakeDialogs::GlobalFree(HGLOBAL memory) {
  return script_.heap.Free(memory);
}

}  // namespace tz::fake
