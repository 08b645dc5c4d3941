// SER_40723_Update: the update window. With the seven arguments it writes the firmware and the
// configuration image into the device; with --service it offers single memory operations.

#include "Icons.h"
#include "InfoRequest.h"
#include "QtTranslations.h"
#include "TFUpdate.h"
#include "TerminationSignal.h"
#include "Theme.h"
#include "UpdaterTexts.h"
#include "UpdaterVersion.h"

#include <QApplication>
#include <memory>

#ifdef Q_OS_WIN
#include "WindowsCommandLine.h"
#include <windows.h>
#endif

namespace {

const char *const ProgramName = "SER_40723_Update";

const char *const Help =
    "Usage: SER_40723_Update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE_FILE IMAGE_FOLDER\n"
    "       SER_40723_Update --service\n"
    "       SER_40723_Update\n"
    "\n"
    "Writes the firmware and the configuration image into the converter through its boot loader,\n"
    "in a window. With the seven arguments (as the configurator's Update Device starts it) the\n"
    "window runs the automatic update 300 ms after it opens: it writes the firmware file (FW) and\n"
    "reads it back (FR), writes Bank1.bin and Bank2.bin of IMAGE_FOLDER (PW) and reads them back\n"
    "(PR), then starts the device application when every requested part succeeded. The window\n"
    "stays open until it is closed; closing it during a run asks first and cancels cleanly.\n"
    "\n"
    "  PORT           serial device: /dev/ttyUSB0, or \\\\.\\COM3 on Windows\n"
    "  FW             write the firmware file (any other word, such as NO: do not)\n"
    "  FR             read the firmware back and compare it (only together with FW)\n"
    "  PW             write Bank1.bin and Bank2.bin of IMAGE_FOLDER\n"
    "  PR             read them back and compare them (only together with PW)\n"
    "  FIRMWARE_FILE  the firmware image file\n"
    "  IMAGE_FOLDER   the folder of Bank1.bin and Bank2.bin (names matched without regard to case)\n"
    "Option words are matched without regard to case.\n"
    "\n"
    "Without arguments the window says how the program is used and offers no operation.\n"
    "\n"
    "Options:\n"
    "  --service      open the service panel: Init on a port, then single memory operations\n"
    "                 (read and write program and external memory, erase, reset)\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the updater's own version and the tool set's, and exit\n"
    "\n"
    "Environment:\n"
    "  GW_UPDATER_RAISE_NAME  set by the configurator that starts the updater: a local socket\n"
    "                         name on which the updater listens, so that the configurator can\n"
    "                         bring its window to the front\n"
    "\n"
    "Exit status:\n"
    "  0  every requested part succeeded and the start command was sent; always 0 with\n"
    "     --service and without arguments\n"
    "  1  cancelled: the window was closed or the program ended before the run finished\n"
    "  2  an unknown option (no window is opened)\n"
    "  3  nothing requested: neither FW nor PW\n"
    "  4  device not found: the port was not opened, or the start frame not sent\n"
    "  5  firmware failed: file missing, transfer, read-back\n"
    "  6  configuration image failed\n";

// The arguments after the program's name. On Windows they are taken apart by the updater's own
// rules (a quoted folder may end in a backslash); elsewhere they arrive already split.
QStringList updaterArguments()
{
#ifdef Q_OS_WIN
    return WindowsCommandLine::arguments(QString::fromWCharArray(GetCommandLineW()));
#else
    return QCoreApplication::arguments().mid(1);
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the application starts: no display needed, no window opened.
    if (const auto request = InfoRequest::of(argc, argv); request != InfoRequest::None) {
        InfoRequest::answer(request, QString::fromLatin1(ProgramName), QString::fromLatin1(Help),
                            QString::fromLatin1(UpdaterVersion::number));
        return 0;
    }
    if (const QString unknown =
            InfoRequest::unknownOption(argc, argv, {QString::fromLatin1(TFUpdate::ServiceOption)});
        !unknown.isEmpty()) {
        InfoRequest::refuse(QString::fromLatin1(ProgramName), unknown, QString::fromLatin1(Help));
        return InfoRequest::UsageExitCode;
    }
    QApplication app(argc, argv);
    // The window class is the program's name (StartupWMClass of the menu entry).
    QGuiApplication::setDesktopFileName(QStringLiteral("gatewright-updater"));
    QApplication::setWindowIcon(Icons::icon(Icons::Kind::Program));
    // Verdana 8 pt, about 11 pixels on a usual screen, for every control of both windows.
    QApplication::setFont(Theme::font());
    // Started by the configurator, the updater speaks its language, Qt's own buttons included.
    const std::unique_ptr<UpdaterTranslator> language(UpdaterTranslator::fromEnvironment(nullptr));
    QtTranslations qtTexts;
    if (language && !language->isEmpty()) {
        QCoreApplication::installTranslator(language.get());
        qtTexts.use(language->locale());
    }
    TFUpdate FUpdate(updaterArguments());
    if (!FUpdate.openWindow())
        return FUpdate.exitCode();
    // Ending the program from outside closes the window as the user would: a run under way is
    // cancelled cleanly first.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &FUpdate, &TFUpdate::closeAtOnce);
    app.exec();
    return FUpdate.exitCode();
}
