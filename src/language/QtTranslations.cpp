#include "QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

QtTranslations::QtTranslations(QObject *parent) : QObject(parent) {}

QtTranslations::~QtTranslations()
{
    remove();
}

bool QtTranslations::use(const QString &locale)
{
    remove();
    current = locale;
    if (locale.isEmpty() || locale == QLatin1String("en"))
        return true;
    // The system's Qt translations first, then a "translations" folder beside the program.
    const QStringList folders{
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString &folder : folders) {
        if (translator.load(QStringLiteral("qtbase_") + locale, folder)) {
            installed = QCoreApplication::installTranslator(&translator);
            return installed;
        }
    }
    return false;
}

void QtTranslations::remove()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
    installed = false;
}
