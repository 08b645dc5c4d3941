#pragma once

#include "TrialLine.h"

#include <QFile>
#include <QString>

// Records what the monitor hears to a capture file, block by block as the port delivers it.
//
// Like the CAN watch's logs, a capture is streamed, not written through the atomic writer: it may
// run for hours, and a capture that lived only in a temporary file until the end would be lost
// whole when the program or the computer stops. The file must be new (an existing one is never
// overwritten); it is flushed every second, so everything up to the last second stays on the disk.
class CaptureWriter {
public:
    CaptureWriter() = default;
    CaptureWriter(const CaptureWriter &) = delete;
    CaptureWriter &operator=(const CaptureWriter &) = delete;
    ~CaptureWriter();

    // Creates the capture with its header. Returns an empty text or the reason.
    QString open(const QString &path, const TrialLine &line);
    bool isOpen() const { return m_file.isOpen(); }
    // Returns false after the first failed write; error() then tells why. Later blocks are dropped.
    bool write(qint64 timeUs, const char *data, qsizetype size);
    // "#end 12.500000": when listening ended.
    void writeEnd(qint64 timeUs);
    void flush();
    QString close();
    QString error() const { return m_error; }
    QString path() const { return m_file.fileName(); }

    // "12.000123 01030064000285D4": the line of one block.
    static QByteArray blockLine(qint64 timeUs, const char *data, qsizetype size);
    static QByteArray header(const TrialLine &line);

private:
    void fail();

    QFile m_file;
    QString m_error;
};
