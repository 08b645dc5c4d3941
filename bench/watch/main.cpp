// Writes a CAN log of N frames (default 1,000,000) as a loaded bus would give it: 40 configured
// cyclic identifiers, the heartbeat and traffic nobody configured; then reads it through the
// analysis and prints the frames per second and the peak memory at a quarter, half and the whole
// of the log, which must not grow with its length.
#include "BusAnalysis.h"
#include "CandumpLine.h"
#include "CandumpReader.h"
#include "LanguageTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

constexpr int configuredFrames = 40;

WatchPlan benchPlan()
{
    WatchPlan plan;
    plan.bitRate = 1000000;
    for (int i = 0; i < configuredFrames; ++i) {
        PlannedFrame frame;
        frame.row = i + 1;
        frame.cob = 0x181 + quint32(i);
        frame.periodMs = 10;
        plan.frames.append(frame);
    }
    PlannedFrame heartbeat;
    heartbeat.source = PlannedFrame::Source::Heartbeat;
    heartbeat.cob = 0x701;
    heartbeat.periodMs = 1000;
    plan.frames.append(heartbeat);
    return plan;
}

// 8,000 frames a second, a fully loaded 1 Mbit/s bus.
QString writeLog(const QString &path, qint64 frames)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const qint64 stepUs = 125;
    for (qint64 i = 0; i < frames; ++i) {
        // The heartbeat once a second (every 8,000th frame) in a slot of the unconfigured traffic.
        const quint32 id = i % 50 < configuredFrames ? 0x181 + quint32(i % 50)
                                                     : (i % 8000 == 49 ? 0x701 : 0x400 + quint32(i % 300));
        QCanBusFrame frame(id, QByteArray::number(i % 100000000).leftJustified(8, '0', true));
        frame.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(1700000000000000 + i * stepUs));
        file.write(CandumpLine::format(frame, QStringLiteral("can0")).toLatin1() + '\n');
    }
    return {};
}

// How long wc -l takes to count the log's lines: the floor of any line-by-line reading.
qint64 wcMilliseconds(const QString &path)
{
    QProcess wc;
    QElapsedTimer timer;
    timer.start();
    wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
    if (!wc.waitForFinished(600000) || wc.exitCode() != 0)
        return -1;
    return std::max<qint64>(1, timer.elapsed());
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const qint64 frames = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("bench.log"));
    const QString error = writeLog(log, frames);
    if (!error.isEmpty()) {
        out << "cannot write the log: " << error << '\n';
        return 1;
    }
    out << "log: " << frames << " frames, " << QFile(log).size() / (1024 * 1024) << " MiB\n";

    LanguageTable english;
    english.Fill_Default_Language();
    BusAnalysis analysis(benchPlan(), english);
    qint64 read = 0;
    QElapsedTimer timer;
    timer.start();
    const QString readError = CandumpReader::read(
        log, english,
        [&](const CandumpLine &line) {
            analysis.add(line.frame);
            if (++read == frames / 4 || read == frames / 2)
                out << "after " << read << " frames: peak memory " << peakKilobytes() << " KiB\n";
        },
        [](qint64, const QString &) {});
    const qint64 elapsedMs = std::max<qint64>(1, timer.elapsed());
    const WatchReport report = analysis.report(analysis.lastFrameUs(), true);
    out << "after " << read << " frames: peak memory " << peakKilobytes() << " KiB\n";
    out << "analysed in " << elapsedMs << " ms: " << read * 1000 / elapsedMs << " frames/s ("
        << read * 1000 / elapsedMs / 8000 << " times a fully loaded 1 Mbit/s bus)\n";
    const qint64 wcMs = wcMilliseconds(log);
    if (wcMs > 0)
        out << "wc -l on the same log: " << wcMs << " ms; the analysis takes "
            << QString::number(double(elapsedMs) / double(wcMs), 'f', 1) << " times as long\n";
    out << report.count(WatchReport::State::AsPlanned) << " of " << report.cyclicCount() << " as planned, "
        << report.unknown.size() << " identifiers not configured\n";
    return readError.isEmpty() ? 0 : 1;
}
