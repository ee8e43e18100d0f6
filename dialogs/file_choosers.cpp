#include "dialogs/file_choosers.h"

#include <utility>
#include <vector>

#include "core/module_tazel.h"
#include "dialogs/ccomdlg.h"
#include "platform/paths.h"
#include "window/form_tazel.h"

namespace tz {

namespace {

// Descriptions and patterns joined by NULs, as the dialogs read a filter list.
Text FilterList(const std::vector<std::pair<Text, Text>>& pairs) {
  Text list;
  for (const auto& [description, pattern] : pairs) {
    if (!list.empty()) list += u'\0';
    list += description + u'\0' + pattern;
  }
  return list;
}

const Text& PictureFilter() {
  static const Text filter = FilterList({
      {u"ﾋﾟｸﾁｬｰﾌｧｲﾙ (*.bmp;*.jpg;*.jpeg;*.wmf)", u"*.bmp;*.jpg;*.jpeg;*.wmf"},
      {u"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)", u"*.bmp"},
      {u"JPEGﾌｧｲﾙ (*.jpg;*.jpeg)", u"*.jpg;*.jpeg"},
      {u"ﾒﾀﾌｧｲﾙ (*.wmf)", u"*.wmf"},
      // The formats decoded beyond the first three, and any file, which is known by its content.
      {u"その他の画像 (*.png;*.gif;*.webp;*.heic;*.heif;*.avif;*.tif;*.tiff)",
       u"*.png;*.gif;*.webp;*.heic;*.heif;*.avif;*.tif;*.tiff"},
      {u"すべてのﾌｧｲﾙ (*.*)", u"*.*"},
  });
  return filter;
}

}  // namespace

void BrowseForOpenFile(Text& path, std::int16_t kind) {
  Text start_folder = path.empty() ? Text() : GetParentFolder(path);
  if (start_folder.empty()) start_folder = DataDir;

  ComDlg->Form(*FrameWindow);
  if (kind != 0) {
    ComDlg->Filter(FilterList({{u"Tazelﾃﾞｰﾀ (*.tzd)", u"*.tzd"}}));
    ComDlg->Title(u"Tazelﾃﾞｰﾀの参照");
  } else {
    ComDlg->Filter(PictureFilter());
    ComDlg->Title(u"絵の参照");
  }
  ComDlg->FilterIndex(1);
  ComDlg->InitDir(start_folder);
  ComDlg->ShowOpen();
  path = ComDlg->File_Name();
}

void BrowseForSaveFile() {
  ComDlg->Form(*FrameWindow);
  // No space before the parenthesis here, unlike the open dialog's description.
  ComDlg->Filter(FilterList({{u"Tazelﾃﾞｰﾀ(*.tzd)", u"*.tzd"}}));
  ComDlg->FilterIndex(1);
  ComDlg->File_Name(DataFilePath);
  ComDlg->InitDir(DataDir);
  ComDlg->Title(u"データの保存");
  ComDlg->DefExt(u"tzd");
  ComDlg->ShowSave();
  DataFilePath = ComDlg->File_Name();
  DataFileName = ComDlg->File_Title();
}

// The path is searched as text, never as code-page bytes, so a double-byte character whose
// second byte equals the separator's is not taken for one.
Text GetParentFolder(Text path) {
  const std::size_t last = path.rfind(platform::kPathSeparator);
  if (last == Text::npos) return {};
  return text::Trim(std::u16string_view(path).substr(0, last));
}

}  // namespace tz
