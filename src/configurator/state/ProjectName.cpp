#include "ProjectName.h"

#include "XmlFile.h"

#include <QRegularExpression>

bool ProjectName::isUsable(const QString &name)
{
    if (name.isEmpty() || hasForbiddenCharacter(name))
        return false;
    // A folder whose name starts with a dot is hidden on Linux and is not offered by the open
    // dialog, so it could be created but never opened again.
    if (name.startsWith(QLatin1Char('.')))
        return false;
    // A trailing dot or blank is dropped by the file system, which makes the name refer to a
    // different folder; "." and ".." end in a dot as well.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    return !isDeviceName(name);
}

bool ProjectName::hasForbiddenCharacter(const QString &name)
{
    // The name is stored in the settings file: a character XML cannot hold would make the whole
    // file unreadable on the next start.
    if (XmlFile::firstUnstorable(name) >= 0)
        return true;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            return true;
    }
    return false;
}

bool ProjectName::isDeviceName(const QString &name)
{
    // The device names stay reserved with any extension and with blanks before the extension.
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}
