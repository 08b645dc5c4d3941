#include "ServiceReadFile.h"

#include "AtomicFile.h"
#include "BoundedFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

ServiceReadFile::ServiceReadFile(const QString &target) : m_target(target)
{
    const QFileInfo info(target);
    m_temporary = info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.reading").arg(info.fileName()).arg(QCoreApplication::applicationPid()));
    discard();
}

QString ServiceReadFile::keep(qint64 maxBytes) const
{
    QString error;
    const auto bytes = BoundedFile::read(m_temporary, maxBytes, error);
    if (bytes)
        error = AtomicFile::write(m_target, *bytes);
    discard();
    return error;
}

void ServiceReadFile::discard() const
{
    QFile::remove(m_temporary);
}
