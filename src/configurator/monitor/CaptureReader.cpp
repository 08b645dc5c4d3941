#include "CaptureReader.h"

#include "BoundedFile.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

constexpr qint64 ChunkBytes = 1024 * 1024;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "12.000123": microseconds, or -1.
qint64 parseTime(const char *&at, const char *end)
{
    qint64 seconds = 0;
    const char *start = at;
    while (at < end && *at >= '0' && *at <= '9' && at - start < 12)
        seconds = seconds * 10 + (*at++ - '0');
    if (at == start || at >= end || *at != '.')
        return -1;
    ++at;
    qint64 micros = 0;
    int digits = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        if (digits++ < 6)
            micros = micros * 10 + (*at - '0');
        ++at;
    }
    if (digits == 0)
        return -1;
    for (; digits < 6; ++digits)
        micros *= 10;
    return seconds * 1000000 + micros;
}

// "#line 115200 E 1"
std::optional<TrialLine> parseLineHeader(const QByteArray &text)
{
    const QList<QByteArray> words = text.simplified().split(' ');
    TrialLine line;
    bool ok = false;
    if (words.size() != 4 || words.at(0) != "#line")
        return std::nullopt;
    line.baud = words.at(1).toInt(&ok);
    if (!ok || line.baud <= 0 || !TrialLine::parityFromText(QString::fromLatin1(words.at(2)), line.parity))
        return std::nullopt;
    line.oneStopBit = words.at(3) == "1";
    return line;
}

class LineParser {
public:
    LineParser(const CaptureReader::BlockHandler &onBlock, const CaptureReader::ErrorHandler &onError)
        : m_onBlock(onBlock), m_onError(onError)
    {
    }

    // One line without its end: a block goes to the handler, a bad line to the error handler.
    void parse(qint64 number, const char *at, const char *end)
    {
        if (end > at && end[-1] == '\r')
            --end;
        if (at == end || *at == '#')
            return;
        const qint64 timeUs = parseTime(at, end);
        if (timeUs < 0 || at >= end || *at != ' ') {
            m_onError(number, QStringLiteral("a time in seconds is expected"));
            return;
        }
        ++at;
        const qsizetype digits = end - at;
        if (digits < 2 || digits % 2 != 0) {
            m_onError(number, QStringLiteral("bytes in hexadecimal are expected"));
            return;
        }
        m_bytes.resize(digits / 2);
        for (qsizetype i = 0; i < digits / 2; ++i) {
            const int high = hexDigit(at[2 * i]);
            const int low = hexDigit(at[2 * i + 1]);
            if (high < 0 || low < 0) {
                m_onError(number, QStringLiteral("bytes in hexadecimal are expected"));
                return;
            }
            m_bytes[i] = char(high << 4 | low);
        }
        if (timeUs < m_lastUs) {
            m_onError(number, QStringLiteral("the time goes back"));
            return;
        }
        m_lastUs = timeUs;
        m_onBlock(timeUs, m_bytes.constData(), m_bytes.size());
    }

private:
    const CaptureReader::BlockHandler &m_onBlock;
    const CaptureReader::ErrorHandler &m_onError;
    QByteArray m_bytes;
    qint64 m_lastUs = 0;
};

} // namespace

CaptureReader::Result CaptureReader::read(const QString &path,
                                          const std::function<void(const std::optional<TrialLine> &)> &onLine,
                                          const BlockHandler &onBlock, const ErrorHandler &onError,
                                          const Control &control)
{
    Result result;
    result.error = BoundedFile::check(path, MaxCaptureBytes);
    if (!result.error.isEmpty())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error =
            QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    const qint64 total = file.size();
    QByteArray buffer;
    qint64 number = 0;
    qint64 readBytes = 0;
    bool headerDone = false;
    LineParser parser(onBlock, onError);
    while (!control.cancelled()) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                result.error = QStringLiteral("Cannot read %1: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString());
            break;
        }
        readBytes += chunk.size();
        buffer += chunk;
        const char *begin = buffer.constData();
        const char *const end = begin + buffer.size();
        const bool last = file.atEnd();
        while (begin < end) {
            const char *newline = static_cast<const char *>(memchr(begin, '\n', size_t(end - begin)));
            if (!newline && !last)
                break;
            const char *lineEnd = newline ? newline : end;
            ++number;
            if (lineEnd - begin > 5 && std::memcmp(begin, "#end ", 5) == 0) {
                const char *at = begin + 5;
                if (const qint64 endUs = parseTime(at, lineEnd); endUs >= 0)
                    result.endUs = endUs;
            } else if (!headerDone && QByteArray(begin, lineEnd - begin).startsWith("#line")) {
                result.line = parseLineHeader(QByteArray(begin, lineEnd - begin));
            } else if (!headerDone && *begin != '#') {
                headerDone = true;
                onLine(result.line);
            }
            if (lineEnd - begin > MaxLineBytes)
                onError(number, QStringLiteral("the line is too long"));
            else if (headerDone)
                parser.parse(number, begin, lineEnd);
            begin = newline ? newline + 1 : end;
        }
        buffer.remove(0, begin - buffer.constData());
        if (buffer.size() > MaxLineBytes * 2) {
            onError(number + 1, QStringLiteral("the line is too long"));
            buffer.clear();
        }
        if (control.progress)
            control.progress(readBytes, total);
    }
    if (!headerDone)
        onLine(result.line);
    return result;
}
