#pragma once

#include <QByteArray>
#include <QString>

// What went over the line in one simulator run, counted from the simulator's log.jsonl.
class LineTraffic {
public:
    qint64 bytesToDevice = 0;
    qint64 bytesFromDevice = 0;
    int frames = 0;
    // Answers the updater takes as acknowledgements: it waits for the line to stay quiet
    // before it reads them, so each costs a quiet gap on top of its bytes.
    int acknowledgements = 0;
    // From the first frame's first byte to the last answer's last byte, in seconds.
    double busySpan = 0;

    // Returns an empty text, or what is wrong with the log.
    QString read(const QByteArray &jsonLines, int baud);

    // Bytes in both directions at 10 bits a byte plus the quiet gap of every acknowledgement.
    double floorSeconds(int baud, double quietGap) const;
};
