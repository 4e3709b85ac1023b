#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zq::ui {

void InstallTranslations() {
  // Qt's own texts come from the system's Qt translations, when installed.
  static QTranslator qt;
  static QTranslator own;
  const QLocale locale;
  if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt);
  // Ours are compiled in (qt_add_translations), so a moved installation keeps them.
  if (own.load(locale, QStringLiteral("zipquillon"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    QCoreApplication::installTranslator(&own);
}

}  // namespace zq::ui
