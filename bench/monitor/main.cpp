// Writes a capture of one hour (or the minutes given) of a fully loaded 115,200-baud Modbus line:
// 40 cyclic rows polled back to back, each answered, with a request no row holds now and then.
// Then reads it back through the monitor's analysis and prints the time it took; and feeds the
// same line, block by block as a port delivers it, to the live listener and prints how many times
// faster than the line it keeps up on one core, with the peak memory after a quarter, half and
// all of it, which must not grow with the length.
#include "CaptureMonitor.h"
#include "CaptureWriter.h"
#include "LineListener.h"
#include "ModbusCrc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

constexpr int Rows = 40;
constexpr int Baud = 115200;
constexpr double CharacterUs = 11 * 1e6 / Baud;
constexpr qint64 SilenceUs = 1750;
constexpr int PortBlockBytes = 32; // what a USB adapter hands over at a time

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray withCrc(std::initializer_list<int> values)
{
    QByteArray body;
    for (const int value : values)
        body += char(value);
    const quint16 crc = ModbusCrc::of(body);
    return body + char(crc & 0xFF) + char(crc >> 8);
}

TrialPlan benchPlan()
{
    TrialPlan plan;
    plan.line.baud = Baud;
    plan.line.parity = QSerialPort::EvenParity;
    plan.line.timeoutMs = 100;
    plan.line.delayMs = 0;
    for (int i = 0; i < Rows; ++i) {
        TrialRow row;
        row.row = i + 1;
        row.slave = 1 + i % 10;
        row.type = QModbusDataUnit::HoldingRegisters;
        row.address = 100 * i;
        row.count = 4;
        row.cycTimeMs = 200;
        plan.rows.append(row);
    }
    return plan;
}

// The line as frames with the time each one has fully arrived, back to back with the silence
// between frames: as much as the line can carry.
template <typename Frame> void playLine(qint64 durationUs, const Frame &frame)
{
    qint64 nowUs = 0;
    for (qint64 exchange = 0; nowUs < durationUs; ++exchange) {
        const int i = int(exchange % Rows);
        const bool stranger = exchange % 997 == 0;
        const int slave = stranger ? 99 : 1 + i % 10;
        const int address = stranger ? 9999 : 100 * i;
        const QByteArray request = withCrc({slave, 3, address >> 8, address & 0xFF, 0, 4});
        nowUs += qint64(request.size() * CharacterUs);
        frame(nowUs, request);
        nowUs += SilenceUs;
        const QByteArray answer = withCrc({slave, 3, 8, 0, 1, 0, 2, 0, 3, 0, int(exchange & 0xFF)});
        nowUs += qint64(answer.size() * CharacterUs);
        frame(nowUs, answer);
        nowUs += SilenceUs;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    const qint64 durationUs = qint64(minutes) * 60 * 1000000;
    const TrialPlan plan = benchPlan();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line.mbcap"));

    CaptureWriter writer;
    if (const QString error = writer.open(path, plan.line); !error.isEmpty()) {
        out << error << '\n';
        return 1;
    }
    qint64 bytes = 0;
    playLine(durationUs, [&](qint64 timeUs, const QByteArray &frame) {
        writer.write(timeUs, frame.constData(), frame.size());
        bytes += frame.size();
    });
    writer.writeEnd(durationUs);
    if (const QString error = writer.close(); !error.isEmpty()) {
        out << error << '\n';
        return 1;
    }
    out << "capture of " << minutes << " min: " << bytes << " bytes on the line, "
        << QFileInfo(path).size() / (1024 * 1024) << " MiB on the disk\n";

    QElapsedTimer clock;
    clock.start();
    const CaptureMonitor::Result read = CaptureMonitor::analyse(path, plan);
    const double readSeconds = clock.nsecsElapsed() / 1e9;
    out << "read back in " << QString::number(readSeconds, 'f', 2) << " s (" << read.report.frames
        << " frames; " << read.report.count(MonitorReport::State::AsPlanned) << " of " << plan.rows.size()
        << " rows as planned, " << read.report.unmatchedRequests() << " requests match no row)\n";

    LineListener listener(plan, plan.line);
    QByteArray pending;
    qint64 fed = 0;
    qint64 nextReportUs = durationUs / 4;
    clock.restart();
    playLine(durationUs, [&](qint64 timeUs, const QByteArray &frame) {
        pending += frame;
        while (pending.size() >= PortBlockBytes) {
            listener.feed(timeUs, pending.constData(), PortBlockBytes);
            pending.remove(0, PortBlockBytes);
            fed += PortBlockBytes;
        }
        if (timeUs >= nextReportUs) {
            out << "live, after " << timeUs / 60000000 << " min: peak memory " << peakKilobytes() << " KiB\n";
            nextReportUs += durationUs / 4;
        }
    });
    listener.finish(durationUs);
    const double liveSeconds = clock.nsecsElapsed() / 1e9;
    out << "live: " << fed << " bytes in " << QString::number(liveSeconds, 'f', 2) << " s of one core, "
        << QString::number(double(durationUs) / 1e6 / liveSeconds, 'f', 0) << " times faster than the line\n";
    out << "peak memory " << peakKilobytes() << " KiB\n";
    return readSeconds < 5 ? 0 : 1;
}
