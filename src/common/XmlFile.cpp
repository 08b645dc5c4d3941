#include "XmlFile.h"

#include <QDir>
#include <QFile>

bool XmlFile::load(const QString &path, QDomDocument &document, QString &error)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2.").arg(shownPath, file.errorString());
        return false;
    }
    QString parserMessage;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &parserMessage, &line, &column)) {
        error = QStringLiteral("%1 is not a valid XML file (line %2, column %3: %4).")
                    .arg(shownPath, QString::number(line), QString::number(column), parserMessage);
        return false;
    }
    return true;
}

QDomElement XmlFile::root(const QDomDocument &document)
{
    return document.documentElement();
}
