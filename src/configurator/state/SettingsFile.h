#pragma once

#include <QByteArray>
#include <QString>

class ConfiguratorState;

// The program settings file Gatewright.xml in the data folder (beside the executable in a portable copy). It
// carries the last open configuration, the device IP address, the last update choices, the language and four
// options from one run to the next. Every value is read on its own: a missing group or element, or a text
// that does not decode, gives that value's default and leaves the others alone.
class SettingsFile {
public:
    static QString filePath(const QString &dataFolder);
    // Where a settings file that could not be read is kept: "Gatewright.xml.unreadable".
    static QString unreadableCopyPath(const QString &settingsPath);

    // Sets the nine stored values of the state from the file (defaults where the file says
    // nothing usable) and leaves no configuration open.
    static void Read_Setting(ConfiguratorState &state);
    // Replaces the file with the nine values. Returns an empty text on success, else the reason.
    // An existing file that cannot be read is first kept as unreadableCopyPath (unless one is
    // kept there already); the new file can always be read and written by its owner.
    static QString Save_Setting(const ConfiguratorState &state);

    // The whole file as written: UTF-8, no declaration, no line breaks.
    static QByteArray compose(const ConfiguratorState &state);
    // Reads the values from the file's bytes; used by Read_Setting.
    static void decode(const QByteArray &content, ConfiguratorState &state);

    // Decoding rules of single values.
    static qint32 decodeUpdateOption(const QString &text);
    static bool decodeReadBack(const QString &text);
    static bool decodeSwitch(const QString &text);
};
