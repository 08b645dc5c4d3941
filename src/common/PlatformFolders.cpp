/*
 * Works out install locations from fixed prefixes, the environment and the folder of the
 * executable. isInstalledTree looks on disk, while installedData only builds a path that need not
 * exist.
 */
#include "PlatformFolders.h"

#include <QDir>
#include <QFileInfo>

QStringList PlatformFolders::systemFolders()
{
#ifdef Q_OS_WIN
    QStringList folders;
    // In a 32-bit process ProgramFiles names the x86 folder and ProgramW6432 the 64-bit one, so
    // the list may hold duplicates.
    for (const char *name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot"}) {
        const QString folder = qEnvironmentVariable(name);
        if (!folder.isEmpty())
            folders << QDir::fromNativeSeparators(folder);
    }
    return folders;
#else
    return {QStringLiteral("/usr"),  QStringLiteral("/opt"), QStringLiteral("/bin"),
            QStringLiteral("/sbin"), QStringLiteral("/lib"), QStringLiteral("/snap")};
#endif
}

Qt::CaseSensitivity PlatformFolders::nameCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString PlatformFolders::installedData(const QString &exeFolder)
{
#ifdef Q_OS_WIN
    return QDir::cleanPath(QDir(exeFolder).absolutePath());
#else
    // For /usr/bin this gives /usr/share/gatewright.
    return QDir::cleanPath(QDir(exeFolder).absoluteFilePath(QStringLiteral("../share/gatewright")));
#endif
}

bool PlatformFolders::isInstalledTree(const QString &exeFolder)
{
#ifdef Q_OS_WIN
    return QFileInfo(QDir(exeFolder).filePath(uninstallerName())).isFile();
#else
    // A trailing slash makes fileName() empty, so exeFolder must come without one.
    return QFileInfo(exeFolder).fileName() == QLatin1String("bin") &&
           QFileInfo(installedData(exeFolder)).isDir();
#endif
}
