#pragma once

#include "CandumpLine.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <functional>

class LanguageTable;

// Reads a CAN log line by line, so that a log of any length is read in constant memory. A line
// that cannot be read is reported with its number and reading goes on with the next one. The file
// is read in large blocks and each line parsed from its bytes, without a text conversion. Reasons
// are given in the language of the table, which must outlive the reader.
class CandumpReader {
public:
    // Far above any field recording; the bound only guards against a device or a FIFO named as log.
    static constexpr qint64 MaxLogBytes = qint64(64) * 1024 * 1024 * 1024;
    // A log line is at most about 200 characters (CAN FD); a longer one is damaged.
    static constexpr qint64 MaxLineBytes = 4096;

    using FrameHandler = std::function<void(const CandumpLine &line)>;
    using ErrorHandler = std::function<void(qint64 lineNumber, const QString &error)>;

    // How a long read reports and is stopped from another thread: 'progress' gets the bytes read
    // and the file's size every ProgressLines lines and at the end; reading ends before the next
    // line once 'cancel' is set.
    struct Control {
        static constexpr qint64 ProgressLines = 16384;
        std::function<void(qint64 bytesRead, qint64 bytesTotal)> progress;
        const std::atomic<bool> *cancel = nullptr;
        bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    };

    enum class Step { Frame, Damaged, End };

    CandumpReader(const QString &path, const LanguageTable &language);
    CandumpReader(const CandumpReader &) = delete;
    CandumpReader &operator=(const CandumpReader &) = delete;

    // Returns an empty text or why the log cannot be read.
    QString open();
    // The next frame into 'line', or a damaged line with 'error' set, or the end of the log.
    Step next(CandumpLine &line, QString &error);
    // After End: an empty text when the file was read to its end, otherwise why not.
    QString failure() const;
    qint64 bytesRead() const { return m_consumed; }
    qint64 size() const { return m_size; }

    // Reads a whole log. Returns an empty text when the file could be read to its end (or up to a
    // cancel), otherwise why not (the frames before the failure have been handed over).
    static QString read(const QString &path, const LanguageTable &language, const FrameHandler &onFrame,
                        const ErrorHandler &onError, const Control &control);
    static QString read(const QString &path, const LanguageTable &language, const FrameHandler &onFrame,
                        const ErrorHandler &onError)
    {
        return read(path, language, onFrame, onError, Control());
    }

private:
    bool fill();
    bool nextLine(QByteArrayView &line, bool &tooLong);
    const QString &interfaceText(QByteArrayView name);

    QString m_path;
    const LanguageTable &m_language;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // the unread part of the buffer
    qsizetype m_end = 0;
    bool m_atEnd = false;
    qint64 m_consumed = 0;
    qint64 m_size = 0;
    qint64 m_lineNumber = 0;
    QByteArray m_lastInterfaceBytes;
    QString m_lastInterface;
};
