/*
 * Runs a tool from the folder named in GW_BIN_DIR and returns its exit code and both output
 * streams, decoded from the local 8-bit encoding. A tool that does not start, crashes or overruns
 * its time keeps exitCode -1 and leaves a message in err.
 */
#include "ToolProcess.h"

#include <QDir>
#include <QProcess>

QString ToolProcess::path(const QString &tool)
{
    return QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(tool);
}

ToolProcess::Run ToolProcess::run(const QString &tool, const QStringList &arguments, int timeoutMs)
{
    Run run;
    QProcess process;
    process.start(path(tool), arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        // A tool still running is killed and given up to two seconds to go before its QProcess is
        // destroyed; what it printed is not returned.
        process.kill();
        process.waitForFinished(2000);
        run.err = QStringLiteral("%1 did not end: %2").arg(tool, process.errorString());
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
#ifdef Q_OS_WIN
    // A console program's text output ends its lines with CR LF on Windows.
    run.out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    run.err.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return run;
}
