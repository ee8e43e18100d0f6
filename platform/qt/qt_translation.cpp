/*
 * Registers Qt's own message catalogue with the application, which stores just its address, so the
 * texts last as long as the caller's translator.
 */
#include "platform/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tz::qt {

bool LoadToolkitTranslation(QTranslator& translator) {
  if (!translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace tz::qt
