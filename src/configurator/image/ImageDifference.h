#pragma once

#include <QList>
#include <QString>

// One difference between two images, as a person reads it.
struct ImageDifference {
    enum class Kind {
        Parameter, // a general parameter differs
        Added,     // a row only B has
        Removed,   // a row only A has
        Changed,   // a row both have, with other values
        Moved,     // a row both have, in another place among the rows they share
        Bytes,     // the images differ where no field shows it (damaged or foreign images)
    };
    struct Field {
        QString name;
        QString a;
        QString b;
    };

    Kind kind = Kind::Parameter;
    QString table;       // "COB Request" or "COB Setting" for rows, empty otherwise
    QString key;         // parameter name, or the row's COB-ID with its frame format
    int rowA = 0;        // row number in A's table, 0 when A has no such row
    int rowB = 0;        // row number in B's table, 0 when B has no such row
    QList<Field> fields; // the values that differ (for a parameter: one field, its label)
};
