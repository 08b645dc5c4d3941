/*
 * Streams CAN frames as text lines into one log file and keeps the first failure as text. Opening
 * closes an earlier log, writing adds one line per frame, and closing returns whatever error was
 * met on the way. A failed write leaves the file open but blocks later writes until the next open.
 */
#include "CandumpWriter.h"

#include "CandumpLine.h"

#include <QDir>

CandumpWriter::~CandumpWriter()
{
    close();
}

QString CandumpWriter::open(const QString &path)
{
    close();
    // Cleared after close(), which may itself leave an error of the previous log behind.
    m_error.clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error =
            QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), m_file.errorString());
        return m_error;
    }
    return {};
}

bool CandumpWriter::write(const QCanBusFrame &frame, const QString &interfaceName)
{
    if (!m_file.isOpen() || !m_error.isEmpty())
        return false;
    const QByteArray line = CandumpLine::format(frame, interfaceName).toLatin1() + '\n';
    // A short count is a failure too, such as on a full disk.
    if (m_file.write(line) != line.size()) {
        m_error = QStringLiteral("Cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        return false;
    }
    return true;
}

void CandumpWriter::flush()
{
    // An earlier error is kept, since it names the first cause.
    if (m_file.isOpen() && !m_file.flush() && m_error.isEmpty())
        m_error = QStringLiteral("Cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
}

QString CandumpWriter::close()
{
    if (!m_file.isOpen())
        return m_error;
    // QFile::close() returns nothing, so buffered data is flushed first to catch a failure.
    flush();
    m_file.close();
    return m_error;
}
