#include "ConfiguratorState.h"
#include "TFGatewrightFirmWare.h"
#include "Theme.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(Theme::font());

    // The program keeps all its data in folders beside its executable.
    ConfiguratorState state;
    state.setExeFolder(QCoreApplication::applicationDirPath());
    TFGatewrightFirmWare window(state);
    window.show();
    return app.exec();
}
