#pragma once

#include <QString>

// Which texts may name a configuration folder. A name must be usable as a folder name on every
// system the program runs on (so the strictest rules apply everywhere) and must stay one level
// below the configurations folder.
class ProjectName {
public:
    // False for the empty text, for any of \ / : * ? " < > | or a control character, for a
    // character that XML cannot hold (U+FFFE, U+FFFF, a lone surrogate), for a leading dot (a
    // hidden folder on Linux, never listed), for a trailing dot or blank, for "." and "..", and
    // for the device names CON, PRN, AUX, NUL,
    // COM1 to COM9 and LPT1 to LPT9, with or without an extension, in any case.
    static bool isUsable(const QString &name);

private:
    static bool hasForbiddenCharacter(const QString &name);
    static bool isDeviceName(const QString &name);
};
