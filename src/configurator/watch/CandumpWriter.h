#pragma once

#include <QCanBusFrame>
#include <QFile>
#include <QString>

// Records frames to a CAN log, line by line as they come.
//
// A recording is written as a stream, not through the atomic writer: it may run for hours, and a
// recording that lives only in a temporary file until the end would be lost whole when the program
// or the computer stops during the watch. Streamed and flushed every second, everything up to the
// last second stays on the disk. A log is one file and belongs to no set that must change together.
class CandumpWriter {
public:
    CandumpWriter() = default;
    CandumpWriter(const CandumpWriter &) = delete;
    CandumpWriter &operator=(const CandumpWriter &) = delete;
    ~CandumpWriter();

    // Creates the log, replacing a file of that name. Returns an empty text or the reason.
    QString open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // Returns false after the first failed write; error() then tells why. Later frames are dropped.
    bool write(const QCanBusFrame &frame, const QString &interfaceName);
    // Puts what was written so far on the disk.
    void flush();
    // Flushes and closes; returns an empty text or why the end of the log could not be written.
    QString close();
    QString error() const { return m_error; }
    QString path() const { return m_file.fileName(); }

private:
    QFile m_file;
    QString m_error;
};
