#include "ConfiguratorState.h"
#include "DataFolderLock.h"
#include "Icons.h"
#include "InfoRequest.h"
#include "MessageBox.h"
#include "ProgramFolders.h"
#include "SettingsFile.h"
#include "TFGatewrightFirmWare.h"
#include "Theme.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

const char *const ProgramName = "Gatewright_CAN_ModbusMaster";

const char *const Help =
    "Usage: Gatewright_CAN_ModbusMaster\n"
    "\n"
    "Edits the configuration of a converter that links a CAN network to Modbus slave devices on\n"
    "a serial line, in a window with numbered steps: create or open a configuration, set the\n"
    "communication parameters, edit the COB Request and COB Setting tables of CAN frames bound\n"
    "to Modbus read and write requests, and update the device. Update Device composes the\n"
    "configuration image (bin/bank1.bin and bin/bank2.bin of the configuration folder) and\n"
    "starts SER_40723_Update from the configurator's own folder.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Environment:\n"
    "  XDG_DATA_HOME  an installed copy keeps its data in $XDG_DATA_HOME/Gatewright\n"
    "                 (~/.local/share/Gatewright when it is not set)\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed\n"
    "  1  another configurator already works on the same data folder (it is told in a window)\n"
    "  2  an unknown option (nothing is opened or created)\n";

// Text of the second start, in the language the first one uses.
constexpr int AlreadyRunningText = 56;

void tellAlreadyRunning(ConfiguratorState &state, const DataFolderLock &lock)
{
    state.setDataFolder(state.Path_Data);
    SettingsFile::Read_Setting(state);
    state.Lang_Table.Load_Language(state.Path_Language, state.Language_Name);
    const LanguageTable &texts = state.Lang_Table;
    MessageBox::setTitles(texts[31], texts[32], texts[33]);
    MessageBox::error(nullptr, texts[AlreadyRunningText].arg(QDir::toNativeSeparators(state.Path_Data),
                                                             QString::number(lock.holder())));
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the application starts: no display needed, no data folder created.
    if (const auto request = InfoRequest::of(argc, argv); request != InfoRequest::None) {
        InfoRequest::answer(request, QString::fromLatin1(ProgramName), QString::fromLatin1(Help));
        return 0;
    }
    if (const QString unknown = InfoRequest::unknownOption(argc, argv); !unknown.isEmpty()) {
        InfoRequest::refuse(QString::fromLatin1(ProgramName), unknown, QString::fromLatin1(Help));
        return InfoRequest::UsageExitCode;
    }
    QApplication app(argc, argv);
    // Names the per-user data folder of an installed copy (~/.local/share/Gatewright) and the
    // window class (StartupWMClass of the menu entry).
    QApplication::setApplicationName(QStringLiteral("Gatewright"));
    QGuiApplication::setDesktopFileName(QStringLiteral("gatewright"));
    QApplication::setWindowIcon(Icons::icon(Icons::Kind::Program));
    QApplication::setFont(Theme::font());

    // A portable copy keeps its data beside the executable, an installed one in the user's
    // data folder; the updater is beside the executable in both cases.
    ConfiguratorState state;
    state.setExeFolder(QCoreApplication::applicationDirPath());
    ProgramFolders::chooseDataFolder(state,
                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Held until the program ends. A folder where no lock can be made (read-only) does not stop
    // the start: saving there fails with its own message.
    DataFolderLock dataLock(state.Path_Data);
    if (!dataLock.acquire() && dataLock.heldByAnother()) {
        tellAlreadyRunning(state, dataLock);
        return 1;
    }
    TFGatewrightFirmWare window(state);
    window.show();
    return app.exec();
}
