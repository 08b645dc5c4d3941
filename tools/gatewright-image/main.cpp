#include "ImageTool.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ImageTool tool(out, err);
    return tool.run(QCoreApplication::arguments().mid(1));
}
