#pragma once

#include "TrialRow.h"

#include <QList>
#include <QString>

// The values a person typed for a write of a COB Setting row: as many as the row's count,
// separated by commas, as integer text; 0 … 65535 for a register (-32768 … -1 stand for their
// 16-bit pattern), 0 or 1 for a coil.
class WriteValues {
public:
    // Negative register values: taken as their pattern (the command line), or refused where the
    // person is told 0 … 65535 and confirms the values as they go on the line (the window).
    enum class Negatives { AsPattern, Refused };

    // Empty on success, otherwise what is wrong with the text.
    static QString parse(const TrialRow &row, const QString &text, QList<quint16> &values,
                         Negatives negatives = Negatives::AsPattern);
    static QString text(const QList<quint16> &values);
};
