/*
 * Reads a log block by block and hands out its frames and damaged lines one at a time, so memory
 * does not grow with the log. All steps share one buffer, whose unread part lies between m_begin
 * and m_end: fill() adds bytes behind it, nextLine() cuts lines from it as views without copying,
 * and next() parses them. open() has to succeed first, and failure() is to be asked after the end,
 * because a read error ends the lines just as the end of the file does. read() runs this whole
 * sequence.
 */
#include "CandumpReader.h"

#include "BoundedFile.h"
#include "LanguageTable.h"
#include "WatchTexts.h"

#include <QDir>

#include <cstring>

namespace {

constexpr qsizetype blockBytes = 1024 * 1024;

} // namespace

CandumpReader::CandumpReader(const QString &path, const LanguageTable &language)
    : m_path(path), m_language(language)
{
}

QString CandumpReader::open()
{
    const QString notAFile = BoundedFile::check(m_path, MaxLogBytes);
    if (!notAFile.isEmpty())
        return notAFile;
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly))
        return m_language.text(WatchTexts::CannotRead)
            .arg(QDir::toNativeSeparators(m_path), m_file.errorString());
    m_size = m_file.size();
    // Room for one block behind an unfinished line. nextLine() calls fill() with at most
    // MaxLineBytes unread, so at least blockBytes are free for each read.
    m_buffer.resize(blockBytes + MaxLineBytes);
    return {};
}

QString CandumpReader::failure() const
{
    if (m_file.error() != QFileDevice::NoError)
        return m_language.text(WatchTexts::CannotRead)
            .arg(QDir::toNativeSeparators(m_path), m_file.errorString());
    return {};
}

// Moves the unread rest to the front of the buffer and reads the next block behind it.
bool CandumpReader::fill()
{
    if (m_atEnd || !m_file.isOpen())
        return false;
    const qsizetype rest = m_end - m_begin;
    // Moving the rest invalidates views given out earlier: a line is good only until the next one
    // is asked for.
    if (rest > 0 && m_begin > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(rest));
    m_begin = 0;
    m_end = rest;
    const qint64 read = m_file.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    // Zero is the end of the file and a negative value an error; both stop the reading, and
    // failure() tells them apart.
    if (read <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += read;
    return true;
}

// The next line without its end. A line longer than MaxLineBytes is given as tooLong and skipped
// to its end.
bool CandumpReader::nextLine(QByteArrayView &line, bool &tooLong)
{
    tooLong = false;
    bool skipping = false;
    while (true) {
        const char *start = m_buffer.constData() + m_begin;
        const auto *newline = static_cast<const char *>(std::memchr(start, '\n', size_t(m_end - m_begin)));
        if (newline) {
            const qsizetype length = newline - start;
            line = QByteArrayView(start, length);
            m_begin += length + 1;
            m_consumed += length + 1;
            // After skipping, this is only the tail of the long line, so it is marked whatever its
            // length.
            tooLong = skipping || length > MaxLineBytes;
            return true;
        }
        if (m_end - m_begin > MaxLineBytes) {
            // No end in sight: drop what was read of the line and go on looking for its end.
            skipping = true;
            m_consumed += m_end - m_begin;
            m_begin = m_end;
        }
        if (!fill()) {
            // Nothing is left. If a long line was being skipped when the file ended, it is still
            // reported once; the next call then returns false.
            if (m_end == m_begin) {
                line = {};
                tooLong = skipping;
                return skipping;
            }
            // The last line of a file without a line end.
            line = QByteArrayView(m_buffer.constData() + m_begin, m_end - m_begin);
            m_consumed += m_end - m_begin;
            m_begin = m_end;
            tooLong = skipping;
            return true;
        }
    }
}

const QString &CandumpReader::interfaceText(QByteArrayView name)
{
    // Logs hold one or two interfaces: the last one's text is shared, not made again for every line.
    if (name != QByteArrayView(m_lastInterfaceBytes)) {
        m_lastInterfaceBytes = name.toByteArray();
        m_lastInterface = QString::fromLatin1(name);
    }
    return m_lastInterface;
}

CandumpReader::Step CandumpReader::next(CandumpLine &line, QString &error)
{
    QByteArrayView text;
    bool tooLong = false;
    while (nextLine(text, tooLong)) {
        ++m_lineNumber;
        if (tooLong) {
            error = m_language.text(WatchTexts::ReasonLineTooLong).arg(MaxLineBytes);
            line.lineNumber = m_lineNumber;
            return Step::Damaged;
        }
        if (text.trimmed().isEmpty())
            continue;
        QByteArrayView name;
        line.lineNumber = m_lineNumber;
        if (!CandumpLine::parse(text, line, name, error, m_language))
            return Step::Damaged;
        line.interfaceName = interfaceText(name);
        return Step::Frame;
    }
    return Step::End;
}

QString CandumpReader::read(const QString &path, const LanguageTable &language, const FrameHandler &onFrame,
                            const ErrorHandler &onError, const Control &control)
{
    CandumpReader reader(path, language);
    if (QString error = reader.open(); !error.isEmpty())
        return error;
    // One line object is refilled at each step, so its content lasts only until the next one.
    CandumpLine line;
    QString error;
    for (qint64 step = 0;; ++step) {
        // Steps are frames and damaged lines; step 0 reports before anything is parsed.
        if (control.progress && step % Control::ProgressLines == 0)
            control.progress(reader.bytesRead(), reader.size());
        if (control.cancelled())
            break;
        const Step result = reader.next(line, error);
        if (result == Step::End)
            break;
        if (result == Step::Frame)
            onFrame(line);
        else
            onError(line.lineNumber, error);
    }
    // Cancelling is no error: it also comes here and returns an empty text unless the file failed,
    // with the last progress showing how far it got.
    if (QString failure = reader.failure(); !failure.isEmpty())
        return failure;
    if (control.progress)
        control.progress(reader.bytesRead(), reader.size());
    return {};
}
