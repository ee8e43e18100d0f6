/*
 * Routes the two help commands either to the desktop's opener or to a single browser window.
 * WinHelpA picks the command, OpenContents prefers the help file to the manual, and ShowManual
 * builds the window or brings back the one in window_. That pointer is a QPointer: it turns null
 * by itself when a closed window is deleted, so the next request builds a fresh one.
 */
#include "platform/qt/qt_help.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace tz::qt {

namespace {

bool IsFile(const QString& path) {
  return QFileInfo(path).isFile();
}

// The manual beside the help file: the same name with ".html".
QString ManualOf(const QString& help_file) {
  const QFileInfo help(help_file);
  // completeBaseName drops just the last suffix: "docs/tool.v2.hlp" gives "docs/tool.v2.html".
  return help.path() + u'/' + help.completeBaseName() + QStringLiteral(".html");
}

}  // namespace

QtHelp::~QtHelp() {
  Close();
}

BOOL QtHelp::WinHelpA(HWND, const char* help_file, UINT command, std::uintptr_t) {
  if (command == platform::HELP_CONTENTS) return OpenContents(help_file);
  if (command == platform::HELP_QUIT) {
    Close();
    return TRUE;
  }
  return FALSE;
}

BOOL QtHelp::OpenContents(const char* help_file) {
  // The name as the file system holds it.
  const QString file = QFile::decodeName(help_file != nullptr ? help_file : "");
  if (file.isEmpty()) return FALSE;
  if (IsFile(file))
    return QProcess::startDetached(QStringLiteral("xdg-open"), {file}) ? TRUE : FALSE;
  const QString manual = ManualOf(file);
  return IsFile(manual) ? ShowManual(manual) : FALSE;
}

BOOL QtHelp::ShowManual(const QString& manual) {
  if (window_ == nullptr) {
    window_ = new QTextBrowser;
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setOpenExternalLinks(true);
    window_->setSource(QUrl::fromLocalFile(manual));
    window_->setWindowTitle(window_->documentTitle());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen != nullptr ? screen->availableSize() : QSize(1024, 768);
    window_->resize(qMin(720, room.width() * 9 / 10), qMin(800, room.height() * 9 / 10));
  }
  window_->showNormal();
  window_->raise();
  window_->activateWindow();
  return TRUE;
}

void QtHelp::Close() {
  // With no window open this deletes null, which does nothing.
  delete window_.data();
}

}  // namespace tz::qt
