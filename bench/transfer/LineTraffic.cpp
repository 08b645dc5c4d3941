/*
 * Turns the simulator's JSON log, one object a line, into byte, frame and acknowledgement counts,
 * and these into the shortest time the line needs for them. read clears the object first, and
 * floorSeconds works on the counts it leaves, so read has to succeed before.
 */
#include "LineTraffic.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <algorithm>

namespace {
constexpr double BitsPerByte = 10.0;
}

QString LineTraffic::read(const QByteArray &jsonLines, int baud)
{
    *this = LineTraffic();
    const double byteTime = BitsPerByte / baud;
    double firstStart = 0;
    double lastEnd = 0;
    int lineNumber = 0;
    for (const QByteArray &line : jsonLines.split('\n')) {
        ++lineNumber;
        // The empty piece after a final newline is skipped, yet blank lines still count towards
        // the reported line number.
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonObject entry = QJsonDocument::fromJson(line, &error).object();
        if (error.error != QJsonParseError::NoError)
            return QStringLiteral("log line %1: %2").arg(lineNumber).arg(error.errorString());
        const int received = entry.value(QLatin1String("rx")).toInt();
        const int sent = entry.value(QLatin1String("tx")).toInt();
        const double time = entry.value(QLatin1String("time")).toDouble();
        const QString answer = entry.value(QLatin1String("answer")).toString();

        // The logged time is taken as the end of the received bytes: 1152 bytes at 115200 baud
        // began 0.1 s earlier.
        if (frames == 0)
            firstStart = time - received * byteTime;
        lastEnd = std::max(lastEnd, time + sent * byteTime);
        ++frames;
        bytesToDevice += received;
        bytesFromDevice += sent;
        if (answer == QLatin1String("O.K.") || answer == QLatin1String("ERR."))
            ++acknowledgements;
    }
    if (frames == 0)
        return QStringLiteral("the log holds no frame");
    busySpan = lastEnd - firstStart;
    return {};
}

double LineTraffic::floorSeconds(int baud, double quietGap) const
{
    return double(bytesToDevice + bytesFromDevice) * BitsPerByte / baud + acknowledgements * quietGap;
}
