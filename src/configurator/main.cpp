#include "ConfiguratorState.h"
#include "TFGatewrightFirmWare.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ConfiguratorState state;
    state.setExeFolder(QCoreApplication::applicationDirPath());
    TFGatewrightFirmWare window(state);
    window.show();
    return app.exec();
}
