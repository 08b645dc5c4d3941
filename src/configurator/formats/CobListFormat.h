#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How a table editor's rows are kept in its XML file: the root element, then one empty `row`
// element per table row with one attribute per data column, in the order listed here.
struct CobListFormat {
    enum class Conversion {
        Text,     // the cell text as typed
        CanType,  // "0" for the first choice exactly, otherwise "1"; read: 0 → first choice, else second
        TypeCode, // the index of the exact choice, otherwise the last index; read: an index outside
                  // the choices leaves the cell empty
    };

    struct Attribute {
        QString name;
        int column;
        Conversion conversion = Conversion::Text;
        QStringList choices;                // for CanType and TypeCode
        std::optional<QString> whenMissing; // the cell text when the attribute is missing; none:
                                            // a missing attribute stops the reading
    };

    QString rootName;
    int dataColumns = 0;
    QList<Attribute> attributes;
};
