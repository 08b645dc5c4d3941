// SER_40723_Update: the update window. With the seven arguments it writes the firmware and the
// configuration image into the device; without arguments it offers single memory operations.

#include "QtTranslations.h"
#include "TFUpdate.h"
#include "TerminationSignal.h"
#include "Theme.h"
#include "UpdaterTexts.h"

#include <QApplication>
#include <memory>

#ifdef Q_OS_WIN
#include "WindowsCommandLine.h"
#include <windows.h>
#endif

namespace {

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
    QApplication app(argc, argv);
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
