#include "NamedConfiguration.h"

#include "ConfigurationFolders.h"
#include "ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString NamedConfiguration::folder(const QString &argument, const QString &pathProjects)
{
    if (argument.isEmpty() || QFileInfo::exists(argument) || argument.contains(QLatin1Char('/')) ||
        argument.contains(QLatin1Char('\\')))
        return argument;
    const QStringList names = ConfigurationFolders::Load_Existing_Configuration(pathProjects);
    const int found = ConfigurationFolders::Search_Open_Conf(names, argument);
    return found < 0 ? argument : QDir(pathProjects).filePath(names.at(found));
}

QString NamedConfiguration::dataProjects()
{
    const QString exe = QCoreApplication::applicationDirPath();
    const QString data =
        ProgramFolders::isPortable(exe)
            ? exe
            : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Gatewright"));
    return QDir(data).filePath(QStringLiteral("PROJECTS"));
}
