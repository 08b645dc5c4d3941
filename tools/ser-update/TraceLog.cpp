#include "TraceLog.h"

#include <QDateTime>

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
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return QStringLiteral("Cannot write %1: %2").arg(m_path, m_file.errorString());
    }
    const bool written = m_file.write(m_text) == m_text.size();
    m_text.clear();
    if (!written)
        return QStringLiteral("Cannot write %1: %2").arg(m_path, m_file.errorString());
    return {};
}
