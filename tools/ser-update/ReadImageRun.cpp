#include "ReadImageRun.h"

#include "ConsoleReport.h"
#include "DeviceImageReader.h"
#include "MemoryMap.h"
#include "TerminationSignal.h"
#include "TraceLog.h"
#include "UpdateStory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {

void printLine(FILE *stream, const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int ReadImageRun::exec(QCoreApplication &app)
{
    const bool quiet = m_options.quiet;
    const auto out = [quiet](const QString &line) {
        if (!quiet)
            printLine(stdout, line);
    };
    std::unique_ptr<TraceLog> trace;
    if (!m_options.traceFile.isEmpty()) {
        trace = std::make_unique<TraceLog>(m_options.traceFile);
        trace->addNote(QStringLiteral("ser-update %1 --read-image %2")
                           .arg(m_options.updaterArguments.value(0), m_options.readImageFolder));
        // Written once now so that an unusable path is reported before the device is touched.
        const QString problem = trace->save();
        if (!problem.isEmpty()) {
            printLine(stderr, QStringLiteral("ser-update: %1\nTry 'ser-update --help'.").arg(problem));
            return 2;
        }
    }

    DeviceImageReader reader(m_options.updaterArguments.value(0), m_options.readImageFolder);
    LinkSettings settings;
    if (m_options.retries > 0)
        settings.maxAttempts = m_options.retries;
    reader.setLinkSettings(settings);
    reader.setStartApplication(m_options.startApplication);
    QObject::connect(&reader, &DeviceImageReader::step, &app, [&out](const QString &line, bool failure) {
        failure ? printLine(stderr, line) : out(line);
    });
    int lastStep = -1;
    QObject::connect(&reader, &DeviceImageReader::progress, &app,
                     [&out, &lastStep](qint64 done, qint64 total) {
                         const int step = total > 0 ? int(100 * done / total) / 25 * 25 : 0;
                         if (step == lastStep || step == 0)
                             return;
                         lastStep = step;
                         out(QStringLiteral("  %1%").arg(step));
                     });
    QObject::connect(&reader, &DeviceImageReader::retrying, &app,
                     [&out](quint32 address, int attempt, int most, bool unanswered, const QString &reason) {
                         // Silence is told as the update tells it; any other failure by its reason.
                         if (unanswered)
                             out(QStringLiteral("  ") + UpdateStory::retryLine(address, attempt, most, true));
                         else
                             out(QStringLiteral("  block at %1 failed (%2), attempt %3 of %4")
                                     .arg(MemoryMap::addressText(address), reason)
                                     .arg(attempt)
                                     .arg(most));
                     });
    if (trace)
        QObject::connect(&reader, &DeviceImageReader::traffic, &app,
                         [&trace](LinkTraffic kind, const QByteArray &bytes, qint64 at) {
                             trace->addTraffic(kind, bytes, at);
                         });
    TerminationSignal interrupt;
    QObject::connect(&interrupt, &TerminationSignal::received, &reader, &DeviceImageReader::cancel);

    QElapsedTimer clock;
    ReadImageResult::Kind result = ReadImageResult::Cancelled;
    QObject::connect(&reader, &DeviceImageReader::finished, &app, [&](ReadImageResult::Kind kind) {
        result = kind;
        // A port that never opened carried nothing: no line of traffic for it.
        if (ConsoleReport::carriedTraffic(reader.counters()))
            out(ConsoleReport::summary(reader.counters(), clock.elapsed()));
        if (kind == ReadImageResult::Success)
            out(QStringLiteral("Wrote %1 (2048 bytes) and %2 (%3 bytes, %4 records)")
                    .arg(QDir::toNativeSeparators(reader.bank1Path()),
                         QDir::toNativeSeparators(reader.bank2Path()))
                    .arg(reader.recordCount() * 32)
                    .arg(reader.recordCount()));
        else
            printLine(stderr, ReadImageResult::describe(kind));
        app.quit();
    });
    out(QStringLiteral("Port ") + UpdateStory::portLine(m_options.updaterArguments.value(0)));
    clock.start();
    reader.start();
    app.exec();

    if (trace) {
        trace->addNote(ReadImageResult::describe(result));
        const QString problem = trace->save();
        if (!problem.isEmpty())
            printLine(stderr, QStringLiteral("ser-update: %1").arg(problem));
    }
    return ReadImageResult::exitCode(result);
}
