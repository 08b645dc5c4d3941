/*
 * Reads the image out of the device as one console run. The trace is begun first, then the reader
 * is created and its signals are turned into printed lines, and ConsoleRun::exec() drives it to
 * the end. The closing function prints either the failure or the two files written.
 */
#include "ReadImageRun.h"

#include "ConsoleRun.h"
#include "DeviceImageReader.h"
#include "MemoryMap.h"
#include "UpdateResult.h"
#include "UpdateStory.h"

#include <QDir>

namespace {

// The reader's steps, progress in quarters and repeated blocks, as the run prints them.
void printSteps(DeviceImageReader &reader, const ConsoleRun &run)
{
    QObject::connect(&reader, &DeviceImageReader::step, &reader, [&run](const QString &line, bool failure) {
        // Failures go straight to stderr, so they appear in quiet mode too; other steps pass
        // through print(), which drops them there.
        failure ? ConsoleRun::printError(line) : run.print(line);
    });
    QObject::connect(&reader, &DeviceImageReader::progress, &reader,
                     [&run, lastStep = -1](qint64 done, qint64 total) mutable {
                         // The inner division rounds down to quarters: 1100 of 2048 bytes is 53 %,
                         // which gives 50. lastStep lives in the lambda between calls, so each
                         // quarter is printed once while it lasts.
                         const int step = total > 0 ? int(100 * done / total) / 25 * 25 : 0;
                         if (step == lastStep || step == 0)
                             return;
                         lastStep = step;
                         run.print(QStringLiteral("  %1%").arg(step));
                     });
    QObject::connect(&reader, &DeviceImageReader::retrying, &reader,
                     [&run](quint32 address, int attempt, int most, bool unanswered, const QString &reason) {
                         // Silence is told as the update tells it; any other failure by its reason.
                         if (unanswered)
                             run.print(QStringLiteral("  ") +
                                       UpdateStory::retryLine(address, attempt, most, true));
                         else
                             run.print(QStringLiteral("  %1 failed (%2), attempt %3 of %4")
                                           .arg(MemoryMap::placeText(address), reason)
                                           .arg(attempt)
                                           .arg(most));
                     });
}

} // namespace

int ReadImageRun::exec(QCoreApplication &app)
{
    const QString port = m_options.updaterArguments.value(0);
    ConsoleRun run(app, m_options);
    // A trace that cannot be written ends the run here, before a reader exists; startTrace() has
    // already printed the reason.
    if (!run.startTrace(QStringLiteral("ser-update %1 --read-image %2").arg(port, m_options.readImageFolder)))
        return UpdateResult::UsageErrorExitCode;

    // Declared after run and therefore destroyed before it: the lambdas connected to the reader
    // hold references to run.
    DeviceImageReader reader(port, m_options.readImageFolder);
    reader.setStartApplication(m_options.startApplication);
    printSteps(reader, run);
    return run.exec<ReadImageResult>(reader, port, [&run, &reader](ReadImageResult::Kind result) {
        if (result != ReadImageResult::Success) {
            ConsoleRun::printError(ReadImageResult::describe(result));
            return;
        }
        run.print(QStringLiteral("Wrote %1 (2048 bytes) and %2 (%3 bytes, %4 records)")
                      .arg(QDir::toNativeSeparators(reader.bank1Path()),
                           QDir::toNativeSeparators(reader.bank2Path()))
                      .arg(reader.recordCount() * 32)
                      .arg(reader.recordCount()));
    });
}
