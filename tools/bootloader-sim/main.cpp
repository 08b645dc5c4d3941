#include "InfoRequest.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "ToolOutput.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    ToolOutput::prepare();
    if (InfoRequest::answerVersion(argc, argv, QStringLiteral("bootloader-sim")))
        return ToolOutput::finish("bootloader-sim", 0);
    const QCoreApplication application(argc, argv);
    SimOptions options;
    const QString problem = options.parse(QCoreApplication::arguments().mid(1));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "bootloader-sim: %s\nTry \"bootloader-sim --help\".\n", qPrintable(problem));
        return 2;
    }
    if (options.helpRequested) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        return ToolOutput::finish("bootloader-sim", 0);
    }
    SimServer server(options);
    return ToolOutput::finish("bootloader-sim", server.run());
}
