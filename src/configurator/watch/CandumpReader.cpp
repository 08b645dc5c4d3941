/*
 * Reads the file through one fixed buffer and hands each parsed line or line error to the
 * callbacks, in file order and on the caller's thread. A failure of the file itself ends the read
 * and is returned as text.
 */
#include "CandumpReader.h"

#include "BoundedFile.h"

#include <QDir>
#include <QFile>

namespace {

// A log line is about 50 characters; a longer one is damaged and read in pieces of this size.
constexpr qint64 maxLineBytes = 4096;

} // namespace

QString CandumpReader::read(const QString &path, const FrameHandler &onFrame, const ErrorHandler &onError,
                            const Control &control)
{
    const QString notAFile = BoundedFile::check(path, MaxLogBytes);
    if (!notAFile.isEmpty())
        return notAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    // readLine() keeps one byte for a closing zero, which leaves 4096 for the line.
    QByteArray buffer(maxLineBytes + 1, '\0');
    qint64 lineNumber = 0;
    bool continuation = false; // the rest of an over-long line, already reported
    while (true) {
        if (control.progress && lineNumber % Control::ProgressLines == 0)
            control.progress(file.pos(), file.size());
        if (control.cancelled())
            break;
        const qint64 length = file.readLine(buffer.data(), buffer.size());
        if (length <= 0)
            break;
        const QByteArrayView bytes(buffer.constData(), length);
        // The last line may lack its line end.
        const bool complete = bytes.endsWith('\n') || file.atEnd();
        if (!continuation)
            ++lineNumber;
        if (continuation) {
            // nothing: the line was reported when its start was read
        } else if (!complete) {
            onError(lineNumber, QStringLiteral("the line is longer than %1 characters").arg(maxLineBytes));
        } else if (!bytes.trimmed().isEmpty()) {
            QString error;
            if (const std::optional<CandumpLine> line = CandumpLine::parse(QString::fromLatin1(bytes), error))
                onFrame(*line);
            else
                onError(lineNumber, error);
        }
        // A line of 10000 bytes comes as 4096, 4096 and 1808: one error, two skipped pieces, one
        // line number.
        continuation = !complete;
    }
    // readLine() ends the loop on a failure just as at the end of the file; only error() tells
    // them apart.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (control.progress)
        control.progress(file.pos(), file.size());
    return {};
}
