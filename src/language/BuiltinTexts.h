#pragma once

#include <QStringList>

// The 900 built-in English texts of the language table, in index order.
class BuiltinTexts {
public:
    static constexpr int kSize = 900;
    static QStringList all();
    // The built-in text of one entry (" " for an entry without one).
    static QString text(int index);
};
