#pragma once

#include <QCanBusFrame>
#include <QFile>
#include <QString>

class LanguageTable;

// Records frames to a CAN log, line by line as they come.
//
// A recording is written as a stream, not through the atomic writer: it may run for hours, and a
// recording that lives only in a temporary file until the end would be lost whole when the program
// or the computer stops during the watch. Streamed and flushed every second, everything up to the
// last second stays on the disk. A log is one file and belongs to no set that must change together.
// The first failed write ends the recording: the log is cut back to its last whole line and
// error() tells the system's reason, in the language of the table (which must outlive the writer).
class CandumpWriter {
public:
    // Lines are gathered up to this many bytes, or a flush, before they are written.
    static constexpr qsizetype PendingBytes = 64 * 1024;

    explicit CandumpWriter(const LanguageTable &language) : m_language(language) {}
    CandumpWriter(const CandumpWriter &) = delete;
    CandumpWriter &operator=(const CandumpWriter &) = delete;
    ~CandumpWriter();

    // Creates the log, replacing a file of that name; a symbolic link (dangling or not) is refused,
    // as the programs never write through links. Returns an empty text or the reason.
    QString open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // Returns false once a write failed; error() then tells why. Later frames are dropped.
    bool write(const QCanBusFrame &frame, const QString &interfaceName);
    // Puts what was written so far on the disk; false when that failed.
    bool flush();
    // Flushes and closes; returns an empty text or why the end of the log could not be written.
    QString close();
    QString error() const { return m_error; }
    QString path() const { return m_file.fileName(); }

private:
    void fail(const QString &reason);

    const LanguageTable &m_language;
    QFile m_file;
    QByteArray m_pending;
    qint64 m_written = 0; // bytes of whole lines on the disk
    QString m_error;
};
