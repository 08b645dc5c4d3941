#pragma once

#include "LinkTraffic.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A timestamped log of the line: every frame sent ("TX"), every answer taken ("RX") and every
// wait that ended without an answer ("--"). Printable characters are kept, other bytes are
// written as <HH>. Lines are gathered and written to the file, in place, at each save().
class TraceLog {
public:
    explicit TraceLog(const QString &path);

    void addNote(const QString &text);
    void addTraffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);

    // Writes the lines gathered since the last save; the first save opens the file and empties
    // it. Returns an empty text or the reason the file could not be written.
    QString save();

    static QByteArray printable(const QByteArray &bytes);

private:
    void addLine(qint64 msecsSinceEpoch, const char *tag, const QByteArray &text);

    QString m_path;
    QByteArray m_text;
    QFile m_file;
};
