#pragma once

#include <QStringList>

// The 900 built-in English texts of the language table, in index order.
class BuiltinTexts {
public:
    static constexpr int kSize = 900;
    static QStringList all();
};
