#pragma once

#include "LinkTraffic.h"

#include <QByteArray>
#include <QString>

// A timestamped log of the line: every frame sent ("TX"), every answer taken ("RX") and every
// wait that ended without an answer ("--"). Printable characters are kept, other bytes are
// written as <HH>. The file is written whole when the run ends.
class TraceLog {
public:
    explicit TraceLog(const QString &path);

    void addNote(const QString &text);
    void addTraffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);

    // Returns an empty text or the reason the file could not be written.
    QString save() const;

    static QByteArray printable(const QByteArray &bytes);

private:
    void addLine(qint64 msecsSinceEpoch, const char *tag, const QByteArray &text);

    QString m_path;
    QByteArray m_text;
};
