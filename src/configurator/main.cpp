#include "ConfiguratorState.h"
#include "ProgramFolders.h"
#include "TFGatewrightFirmWare.h"
#include "Theme.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Names the per-user data folder of an installed copy (~/.local/share/Gatewright).
    QApplication::setApplicationName(QStringLiteral("Gatewright"));
    QApplication::setFont(Theme::font());

    // A portable copy keeps its data beside the executable, an installed one in the user's
    // data folder; the updater is beside the executable in both cases.
    ConfiguratorState state;
    state.setExeFolder(QCoreApplication::applicationDirPath());
    ProgramFolders::chooseDataFolder(state,
                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    TFGatewrightFirmWare window(state);
    window.show();
    return app.exec();
}
