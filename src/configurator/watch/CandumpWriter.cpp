#include "CandumpWriter.h"

#include "CandumpLine.h"
#include "LanguageTable.h"
#include "SystemErrorText.h"
#include "WatchTexts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

CandumpWriter::~CandumpWriter()
{
    close();
}

QString CandumpWriter::open(const QString &path)
{
    close();
    m_error.clear();
    m_pending.clear();
    m_written = 0;
    m_file.setFileName(path);
    if (QFileInfo(path).isSymLink()) {
        m_error = m_language.text(WatchTexts::WriteThroughLink).arg(QDir::toNativeSeparators(path));
        return m_error;
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_error = m_language.text(WatchTexts::CannotWrite)
                      .arg(QDir::toNativeSeparators(path), m_file.errorString());
        return m_error;
    }
    return {};
}

bool CandumpWriter::write(const QCanBusFrame &frame, const QString &interfaceName)
{
    if (!m_file.isOpen() || !m_error.isEmpty())
        return false;
    m_pending += CandumpLine::format(frame, interfaceName).toLatin1();
    m_pending += '\n';
    return m_pending.size() < PendingBytes || flush();
}

void CandumpWriter::fail(const QString &reason)
{
    m_error =
        m_language.text(WatchTexts::CannotWrite).arg(QDir::toNativeSeparators(m_file.fileName()), reason);
    m_pending.clear();
}

bool CandumpWriter::flush()
{
    if (!m_file.isOpen() || !m_error.isEmpty())
        return m_error.isEmpty();
    if (m_pending.isEmpty())
        return true;
    errno = 0;
    const qint64 written = m_file.write(m_pending);
    const int writeErrno = errno;
    if (written == m_pending.size()) {
        m_written += written;
        m_pending.clear();
        return true;
    }
    // Part of the block may have reached the disk: keep its whole lines, drop the cut one.
    const qint64 onDisk = std::clamp<qint64>(m_file.size() - m_written, 0, m_pending.size());
    const qsizetype lastEnd = QByteArrayView(m_pending).first(onDisk).lastIndexOf('\n');
    m_written += lastEnd + 1;
    m_file.resize(m_written);
    fail(writeErrno != 0 ? SystemErrorText::of(writeErrno) : m_file.errorString());
    return false;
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
