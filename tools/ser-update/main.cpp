// ser-update: the updater's automatic sequence on the command line.

#include "AutoUpdater.h"
#include "BootLoaderProbe.h"
#include "ConsoleReport.h"
#include "ConsoleRun.h"
#include "InfoRequest.h"
#include "PlatformConsole.h"
#include "ReadImageRun.h"
#include "SerUpdateOptions.h"
#include "ToolOutput.h"
#include "UpdateCommandLine.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Returns the process exit code. Both early returns come before any AutoUpdater exists.
int update(QCoreApplication &app, const SerUpdateOptions &options)
{
    const UpdateCommandLine fields = UpdateCommandLine::fromArguments(options.updaterArguments);
    // Checked ahead of ConsoleRun, so an empty request ends before startTrace() is called.
    if (!fields.anythingRequested()) {
        ConsoleRun::printError(UpdateResult::describe(UpdateResult::NothingRequested));
        return UpdateResult::exitCode(UpdateResult::NothingRequested);
    }
    ConsoleRun run(app, options);
    if (!run.startTrace(QStringLiteral("ser-update %1").arg(options.updaterArguments.join(QLatin1Char(' ')))))
        return UpdateResult::UsageErrorExitCode;

    AutoUpdater updater(fields);
    const bool terminal = PlatformConsole::isTerminal(stdout);
    // Redirected output has no window to measure, so its width is fixed at 80 columns.
    ConsoleReport report(updater, options.quiet, terminal, terminal ? ConsoleReport::terminalColumns() : 80);
    // This lambda and the one given to exec() hold report by reference, so report must outlive
    // every call to them.
    run.printThrough([&report](const QString &line) { report.out(line); });
    return run.exec<UpdateResult>(updater, fields.Com_Port,
                                  [&report](UpdateResult::Kind result) { report.printResult(result); });
}

// --probe: whether the boot loader answers, as an exit code of the update's kind.
int probe(const QString &port)
{
    BootLoaderProbe probe(port);
    const BootLoaderProbe::Result result = probe.run();
    if (result == BootLoaderProbe::Result::Answered) {
        std::fputs(qPrintable(probe.summary(result) + QLatin1Char('\n')), stdout);
        return 0;
    }
    ConsoleRun::printError(probe.summary(result));
    return UpdateResult::exitCode(result == BootLoaderProbe::Result::PortNotOpened
                                      ? UpdateResult::DeviceNotFound
                                      : UpdateResult::FirmwareFailed);
}

} // namespace

// The whole run; main() adds the check of the standard output.
static int serUpdate(int argc, char *argv[])
{
    if (InfoRequest::answerVersion(argc, argv, QStringLiteral("ser-update")))
        return 0;
    QCoreApplication app(argc, argv);
    SerUpdateOptions options;
    const QString problem = options.parse(app.arguments().mid(1));
    if (!problem.isEmpty())
        return ConsoleRun::usageError(problem);
    if (options.helpRequested) {
        std::fputs(SerUpdateOptions::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.probe)
        return probe(options.updaterArguments.value(0));
    if (options.readsImage())
        return ReadImageRun(options).exec(app);
    return update(app, options);
}

int main(int argc, char *argv[])
{
    ToolOutput::prepare();
    const int status = serUpdate(argc, argv);
    return ToolOutput::finish("ser-update", status);
}
