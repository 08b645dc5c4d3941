#pragma once

#include <QString>
#include <QStringList>

// The command line the configurator gives the updater: the port's device, the four option words,
// the firmware file and the folder of the configuration image, in the form a Windows process
// receives it. The text is plain concatenation: both paths in double quotes, no other quoting or
// escaping, the image folder ending with a separator before its closing quote.
class BootCommandLine {
public:
    // The device that stands for "no port": the platform's device folder with no name after it
    // (\\.\ on Windows, /dev/ elsewhere). Opening it fails, and it keeps the seven arguments in
    // their places.
    static QString noPortDevice();
    // The port's device, or noPortDevice() when no port was chosen.
    static QString deviceArgument(const QString &systemLocation);

    // MASTER/sim40723.sim, with the platform's separators.
    static QString firmwareFile(const QString &Path_Master);
    // The configuration's bin folder with a trailing separator, with the platform's separators.
    static QString imageFolder(const QString &Path_Configuration);
    // SER_40723_Update beside the configurator's executable.
    static QString updaterProgram(const QString &Path_Exe);
    // A program of the tool set beside the configurator's executable (".exe" added on Windows).
    static QString programBeside(const QString &Path_Exe, const QString &name);

    static QString compose(const QString &systemLocation, int option, bool readBack,
                           const QString &Path_Master, const QString &Path_Configuration);
    // The same seven arguments as a list, the paths exactly as they are. The text above cannot
    // carry a path that holds a double quote (a legal file-name character on Linux); where the
    // program gets its arguments as a list, this list is what it is given.
    static QStringList arguments(const QString &systemLocation, int option, bool readBack,
                                 const QString &Path_Master, const QString &Path_Configuration);
};
