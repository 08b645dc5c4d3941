#pragma once

#include <QString>

// The three update choices of the update dialog and the four option words each one puts on the
// updater's command line: write the firmware, read it back, write the configuration image, read
// it back. Every word is two capital letters and one blank; "NO " stands for a step not wanted.
class UpdateOptions {
public:
    enum Option { FirmwareAndConfiguration = 0, Firmware = 1, Configuration = 2 };
    static constexpr int Count = 3;

    // s_opt with the four words of the chosen option appended; s_opt alone when option is not
    // one of the three (no entry selected).
    static QString Update_Options(const QString &s_opt, int option, bool readBack);

    // The entry the dialog selects for a stored Update_Option: the option itself, or the first
    // entry for a value no list entry has (a hand-edited settings file).
    static int shownOption(qint32 Update_Option);
};
