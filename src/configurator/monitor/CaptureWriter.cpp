/*
 * Streams a capture to disk as text: a header, one line per block of bytes and, when asked, a
 * closing line with the end time. open() must succeed before anything is recorded, and writeEnd()
 * has to come before close(). The first failure is kept in m_error, and from then on blocks, the
 * end line and flushes are skipped until the next open() clears it.
 */
#include "CaptureWriter.h"

#include <QDir>

namespace {

constexpr qint64 MicrosecondsPerSecond = 1000000;

char parityLetter(QSerialPort::Parity parity)
{
    return parity == QSerialPort::EvenParity ? 'E' : parity == QSerialPort::OddParity ? 'O' : 'N';
}

} // namespace

CaptureWriter::~CaptureWriter()
{
    close();
}

QByteArray CaptureWriter::header(const TrialLine &line)
{
    return QByteArrayLiteral("#modbus-capture 1\n#line ") + QByteArray::number(line.baud) + ' ' +
           parityLetter(line.parity) + ' ' +
           QByteArray::number(line.stopBits() == QSerialPort::TwoStop ? 2 : 1) + '\n';
}

QByteArray CaptureWriter::blockLine(qint64 timeUs, const char *data, qsizetype size)
{
    static const char digits[] = "0123456789ABCDEF";
    const qint64 seconds = timeUs / MicrosecondsPerSecond;
    // The fraction is padded to six digits: 12000123 us splits into 12 and 123, and unpadded it
    // would read as 12.123.
    QByteArray line = QByteArray::number(seconds) + '.' +
                      QByteArray::number(timeUs % MicrosecondsPerSecond).rightJustified(6, '0') + ' ';
    const qsizetype head = line.size();
    line.resize(head + 2 * size + 1);
    char *out = line.data() + head;
    // The cast to quint8 matters: where char is signed, a byte such as 0x85 would otherwise give a
    // negative index.
    for (qsizetype i = 0; i < size; ++i) {
        *out++ = digits[quint8(data[i]) >> 4];
        *out++ = digits[quint8(data[i]) & 0xF];
    }
    *out = '\n';
    return line;
}

QString CaptureWriter::open(const QString &path, const TrialLine &line)
{
    close();
    m_error.clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail();
        return m_error;
    }
    const QByteArray head = header(line);
    if (m_file.write(head) != head.size())
        fail();
    return m_error;
}

bool CaptureWriter::write(qint64 timeUs, const char *data, qsizetype size)
{
    if (!m_file.isOpen() || !m_error.isEmpty())
        return false;
    const QByteArray line = blockLine(timeUs, data, size);
    if (m_file.write(line) != line.size()) {
        fail();
        return false;
    }
    return true;
}

void CaptureWriter::writeEnd(qint64 timeUs)
{
    if (!m_file.isOpen() || !m_error.isEmpty())
        return;
    QByteArray line = blockLine(timeUs, nullptr, 0);
    line.chop(2); // the blank and the line end of an empty block
    line = "#end " + line + '\n';
    if (m_file.write(line) != line.size())
        fail();
}

void CaptureWriter::flush()
{
    if (m_file.isOpen() && m_error.isEmpty() && !m_file.flush())
        fail();
}

QString CaptureWriter::close()
{
    if (!m_file.isOpen())
        return m_error;
    // Flushing first lets a failure on the last buffered bytes reach m_error, which is returned
    // below.
    flush();
    m_file.close();
    return m_error;
}

void CaptureWriter::fail()
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("Cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
}
