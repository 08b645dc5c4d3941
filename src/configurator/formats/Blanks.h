#pragma once

#include <QString>

// "Blanks" as the configuration files and the validations understand them: every character with a
// code up to 32 (space, tab, line ends and the other control characters).
class Blanks {
public:
    // The text without blanks at either end.
    static QString trim(const QString &text);
    // True when nothing but blanks is left after trimming, the empty text included.
    static bool isBlank(const QString &text);
};
