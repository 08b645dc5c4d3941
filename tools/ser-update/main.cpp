// ser-update: the updater's automatic sequence on the command line.

#include "AutoUpdater.h"
#include "ConsoleReport.h"
#include "PlatformConsole.h"
#include "ReadImageRun.h"
#include "SerUpdateOptions.h"
#include "TerminationSignal.h"
#include "TraceLog.h"
#include "UpdateCommandLine.h"
#include "UpdateStory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {

void printError(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

int usageError(const QString &problem)
{
    printError(QStringLiteral("ser-update: %1\nTry 'ser-update --help'.").arg(problem));
    return UpdateResult::UsageErrorExitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SerUpdateOptions options;
    const QString problem = options.parse(app.arguments().mid(1));
    if (!problem.isEmpty())
        return usageError(problem);
    if (options.helpRequested) {
        std::fputs(SerUpdateOptions::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.readsImage())
        return ReadImageRun(options).exec(app);

    const UpdateCommandLine fields = UpdateCommandLine::fromArguments(options.updaterArguments);
    if (!fields.anythingRequested()) {
        printError(UpdateResult::describe(UpdateResult::NothingRequested));
        return UpdateResult::exitCode(UpdateResult::NothingRequested);
    }

    std::unique_ptr<TraceLog> trace;
    if (!options.traceFile.isEmpty()) {
        trace = std::make_unique<TraceLog>(options.traceFile);
        trace->addNote(QStringLiteral("ser-update %1").arg(options.updaterArguments.join(QLatin1Char(' '))));
        // Written once now so that an unusable path is reported before the device is touched.
        const QString traceProblem = trace->save();
        if (!traceProblem.isEmpty())
            return usageError(traceProblem);
    }

    AutoUpdater updater(fields);
    LinkSettings settings;
    if (options.retries > 0)
        settings.maxAttempts = options.retries;
    updater.setLinkSettings(settings);
    const bool terminal = PlatformConsole::isTerminal(stdout);
    ConsoleReport report(updater, options.quiet, terminal, terminal ? ConsoleReport::terminalColumns() : 80);
    if (!options.quiet)
        std::fputs((QStringLiteral("Port ") + UpdateStory::portLine(fields.Com_Port) + QLatin1Char('\n'))
                       .toLocal8Bit()
                       .constData(),
                   stdout);
    if (trace)
        QObject::connect(&updater, &AutoUpdater::traffic, &app,
                         [&trace](LinkTraffic kind, const QByteArray &bytes, qint64 at) {
                             trace->addTraffic(kind, bytes, at);
                         });
    TerminationSignal interrupt;
    QObject::connect(&interrupt, &TerminationSignal::received, &updater, &AutoUpdater::cancel);

    QElapsedTimer clock;
    UpdateResult::Kind result = UpdateResult::Cancelled;
    QObject::connect(&updater, &AutoUpdater::finished, &app, [&](UpdateResult::Kind kind) {
        result = kind;
        report.printSummary(updater.counters(), clock.elapsed(), kind);
        app.quit();
    });
    clock.start();
    updater.start();
    app.exec();

    if (trace) {
        trace->addNote(UpdateResult::describe(result));
        const QString traceProblem = trace->save();
        if (!traceProblem.isEmpty())
            printError(QStringLiteral("ser-update: %1").arg(traceProblem));
    }
    return UpdateResult::exitCode(result);
}
