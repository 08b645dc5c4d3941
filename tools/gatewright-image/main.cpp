/*
 * Answers a version request before any application object exists; otherwise it runs ImageTool on
 * the arguments and passes its status through ToolOutput::finish.
 */
#include "ImageTool.h"
#include "InfoRequest.h"
#include "ReportCommand.h"
#include "ToolOutput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

int main(int argc, char *argv[])
{
    ToolOutput::prepare();
    if (InfoRequest::answerVersion(argc, argv, QStringLiteral("gatewright-image")))
        return ToolOutput::finish("gatewright-image", 0);
    // QGuiApplication derives from QCoreApplication, so one pointer holds either, and commands
    // that lay out no text run without a GUI platform.
    const std::unique_ptr<QCoreApplication> app = ReportCommand::needsGuiApplication(argc, argv)
                                                      ? std::make_unique<QGuiApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ImageTool tool(out, err);
    const int status = tool.run(QCoreApplication::arguments().mid(1));
    return ToolOutput::finish("gatewright-image", status, &out);
}
