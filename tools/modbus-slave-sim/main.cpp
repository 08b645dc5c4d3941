#include "InfoRequest.h"
#include "SlaveSimOptions.h"
#include "SlaveSimServer.h"
#include "ToolOutput.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    ToolOutput::prepare();
    if (InfoRequest::answerVersion(argc, argv, QStringLiteral("modbus-slave-sim")))
        return ToolOutput::finish("modbus-slave-sim", 0);
    const QCoreApplication application(argc, argv);
    SlaveSimOptions options;
    const QString problem = options.parse(QCoreApplication::arguments().mid(1));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "modbus-slave-sim: %s\nTry \"modbus-slave-sim --help\".\n", qPrintable(problem));
        return 2;
    }
    if (options.helpRequested) {
        std::fputs(qPrintable(SlaveSimOptions::usage()), stdout);
        return ToolOutput::finish("modbus-slave-sim", 0);
    }
    SlaveSimServer server(std::move(options));
    return ToolOutput::finish("modbus-slave-sim", server.run());
}
