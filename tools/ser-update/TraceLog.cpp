#include "TraceLog.h"

#include "PlatformFiles.h"
#include "SystemErrorText.h"

#include <QDateTime>

#include <cerrno>
#include <cstdio>

namespace {

// Opens the log without blocking. A FIFO that no program reads yet (ENXIO) would block the open
// without a word: the wait is announced on stderr first. Returns the descriptor or -1 with errno.
int openWithoutHanging(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    int fd = PlatformFiles::openLog(path, false);
    if (fd < 0 && errno == ENXIO) {
        std::fprintf(stderr, "ser-update: waiting for a program to read the FIFO %s (Ctrl+C stops)\n",
                     encoded.constData());
        std::fflush(stderr);
        fd = PlatformFiles::openLog(path, true);
    }
    // Writes may wait for a slow reader rather than fail.
    if (fd >= 0)
        PlatformFiles::makeBlocking(fd);
    return fd;
}

} // namespace

TraceLog::TraceLog(const QString &path) : m_path(path) {}

QByteArray TraceLog::printable(const QByteArray &bytes)
{
    QByteArray text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = quint8(byte);
        if (code >= 0x20 && code < 0x7F && byte != '<')
            text += byte;
        else
            text += '<' + QByteArray::number(code, 16).toUpper().rightJustified(2, '0') + '>';
    }
    return text;
}

void TraceLog::addLine(qint64 msecsSinceEpoch, const char *tag, const QByteArray &text)
{
    m_text += QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch)
                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                  .toLatin1();
    m_text += "  ";
    m_text += tag;
    m_text += "  ";
    m_text += text;
    m_text += '\n';
}

void TraceLog::addNote(const QString &text)
{
    addLine(QDateTime::currentMSecsSinceEpoch(), "##", text.toUtf8());
}

void TraceLog::addTraffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch)
{
    switch (kind) {
    case LinkTraffic::Sent:
        addLine(msecsSinceEpoch, "TX", printable(bytes));
        break;
    case LinkTraffic::Received:
        addLine(msecsSinceEpoch, "RX", printable(bytes));
        break;
    case LinkTraffic::NoAnswer:
        addLine(msecsSinceEpoch, "--", "no answer");
        break;
    }
}

QString TraceLog::save()
{
    // A log is written where it is, never replaced: the name may be a terminal, a FIFO or a
    // device node (--trace /dev/stderr), which a rename would swap for a plain file.
    if (!m_file.isOpen()) {
        const int fd = openWithoutHanging(m_path);
        if (fd < 0)
            return QStringLiteral("Cannot write %1: %2").arg(m_path, SystemErrorText::of(errno));
        if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            PlatformFiles::close(fd);
            return QStringLiteral("Cannot write %1: %2").arg(m_path, m_file.errorString());
        }
    }
    const bool written = m_file.write(m_text) == m_text.size();
    m_text.clear();
    if (!written)
        return QStringLiteral("Cannot write %1: %2").arg(m_path, m_file.errorString());
    return {};
}
