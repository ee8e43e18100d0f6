// The open and save dialogs.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "platform/dialog_answers.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"

namespace tz::qt {

namespace {

// The pairs of a filter list (description, NUL, patterns, NUL, ..., two NULs) in order, as Qt
// reads them: the description, then its patterns separated by spaces in parentheses, a group
// that the dialog reads and hides, so that it shows the description as given.
QStringList NameFilters(const std::string& list) {
  std::vector<QString> parts;
  std::size_t start = 0;
  while (start < list.size() && list[start] != '\0') {
    std::size_t end = list.find('\0', start);
    if (end == std::string::npos) end = list.size();
    parts.push_back(dialogs::FromAnsiField(list.substr(start, end - start)));
    start = end + 1;
  }
  QStringList filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      // "*.*" matches every name on the system whose patterns these are, dotted or not.
      patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    filters << parts[i].simplified() + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

// Qt's file dialog, with the folder test that the save dialog's OFN_PATHMUSTEXIST asks for.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* owner, bool path_must_exist)
      : QFileDialog(owner), path_must_exist_(path_must_exist) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (path_must_exist_ && !files.isEmpty()) {
      const QFileInfo chosen(files.first());
      if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
        // The toolkit's own words, so that its translation speaks the user's language.
        QMessageBox::warning(this, windowTitle(),
                             tr("%1\nDirectory not found.\nPlease verify the correct directory "
                                "name was given.")
                                 .arg(chosen.absolutePath()));
        return;
      }
    }
    QFileDialog::accept();
  }

 private:
  bool path_must_exist_;
};

// The dialog's answer: TRUE for a chosen file, FALSE for a cancel and, with `error` set, for a
// failure.
BOOL RunFileDialog(platform::OPENFILENAME& ofn, bool save, DWORD& error) {
  error = 0;
  FileDialog dialog(dialogs::OwnerWidget(ofn.hwndOwner),
                    (ofn.Flags & platform::OFN_PATHMUSTEXIST) != 0);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode((ofn.Flags & platform::OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
  dialog.setWindowTitle(dialogs::FromAnsiField(ofn.lpstrTitle));

  const QStringList filters = NameFilters(ofn.lpstrFilter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const qsizetype index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= filters.size()
                                ? static_cast<qsizetype>(ofn.nFilterIndex) - 1
                                : 0;
    dialog.selectNameFilter(filters[index]);
  }
  const QString initial_dir = dialogs::FromNameField(ofn.lpstrInitialDir);
  dialog.setDirectory(initial_dir.isEmpty() ? QDir::currentPath() : initial_dir);
  if (ofn.lpstrDefExt) dialog.setDefaultSuffix(dialogs::FromAnsiField(*ofn.lpstrDefExt));
  const QString proposal = dialogs::FromNameField(
      ofn.lpstrFile.data(), std::min<std::size_t>(ofn.lpstrFile.size(), ofn.nMaxFile));
  if (!proposal.isEmpty()) dialog.selectFile(proposal);

  if (!dialogs::RunFileDialog(dialog) || dialog.selectedFiles().isEmpty()) return FALSE;
  const QFileInfo chosen(QDir::cleanPath(dialog.selectedFiles().first()));
  if (!platform::AnswerFileDialog(ofn, FromQString(chosen.absoluteFilePath()))) {
    error = platform::FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  ofn.nFilterIndex =
      static_cast<DWORD>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0) + 1);
  return TRUE;
}

}  // namespace

BOOL QtDialogs::GetOpenFileNameA(platform::OPENFILENAME& ofn) {
  return RunFileDialog(ofn, false, last_error_);
}

BOOL QtDialogs::GetSaveFileNameA(platform::OPENFILENAME& ofn) {
  return RunFileDialog(ofn, true, last_error_);
}

}  // namespace tz::qt
