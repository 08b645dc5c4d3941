/*
 * Builds file names from a moment in time and joins them to a folder. Both public name builders
 * share the same stamp and differ in prefix and in how they find the folder.
 */
#include "ReadBackName.h"

#include <QDir>
#include <QFileInfo>

QString ReadBackName::stamp(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString text;
    // 5 March 2024, 07:08:09.010 gives "20243578910".
    for (const int part :
         {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()})
        text += QString::number(part);
    return text;
}

QString ReadBackName::firmware(const QString &firmwareFile, const QDateTime &moment)
{
    const QString name = QStringLiteral("USB") + stamp(moment) + QStringLiteral(".b79");
    return QFileInfo(QDir::fromNativeSeparators(firmwareFile)).dir().filePath(name);
}

QString ReadBackName::image(const QString &imageFolder, const QDateTime &moment)
{
    const QString name = QStringLiteral("ParGen_") + stamp(moment) + QStringLiteral(".b79");
    // Without a folder the bare name is returned, which is relative to the current directory.
    return imageFolder.isEmpty() ? name : QDir(QDir::fromNativeSeparators(imageFolder)).filePath(name);
}
