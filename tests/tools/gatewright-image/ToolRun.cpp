#include "ToolRun.h"

#include <QDir>
#include <QProcess>

ToolRun runTool(const QStringList &arguments)
{
    ToolRun run;
    QProcess process;
    process.start(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath("gatewright-image"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = "the tool did not finish: " + process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
