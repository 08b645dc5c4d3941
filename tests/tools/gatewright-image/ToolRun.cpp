/*
 * Starts the gatewright-image program, waits up to 30 seconds for it and sorts the ending into one
 * ToolRun. Only a normal exit sets exitCode and the captured output; a crash sets killed, and
 * other failures leave exitCode at -1 with a reason in err.
 */
#include "ToolRun.h"

#include <QDir>
#include <QProcess>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

ToolRun runTool(const QStringList &arguments, const ToolSetup &setup)
{
    ToolRun run;
    QProcess process;
    if (!setup.killAt.isEmpty()) {
        // A process environment replaces the inherited one, so it starts as a copy of the
        // system's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GATEWRIGHT_KILL_AT", QString::fromLatin1(setup.killAt));
        process.setProcessEnvironment(environment);
    }
    if (setup.fileSizeLimit >= 0) {
#ifndef Q_OS_UNIX
        run.err = "a file-size limit needs setrlimit, which this system lacks";
        return run;
#else
        // This runs in the child before the program is loaded, so the test process keeps its own
        // limits. Ignoring SIGXFSZ carries over to the program; otherwise the signal would end it
        // instead of letting the write fail.
        process.setChildProcessModifier([limit = setup.fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
#endif
    }
    process.start(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath("gatewright-image"), arguments);
    const bool finished = process.waitForFinished(30000);
    if (finished && process.exitStatus() == QProcess::CrashExit) {
        run.killed = true;
        return run;
    }
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = "the tool did not finish: " + process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
#ifdef Q_OS_WIN
    // A console program's text output ends its lines with CR LF on Windows.
    run.out.replace("\r\n", "\n");
    run.err.replace("\r\n", "\n");
#endif
    return run;
}
