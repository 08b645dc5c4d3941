/*
 * Converts between comma-separated text and the 16-bit values of a write, checking number and
 * range on the way in.
 */
#include "WriteValues.h"

#include "IntegerText.h"

#include <QStringList>

QString WriteValues::parse(const TrialRow &row, const QString &text, QList<quint16> &values,
                           Negatives negatives)
{
    // On an error the list may hold the values before the bad one, so it counts only when the
    // returned text is empty.
    values.clear();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != row.count)
        return QStringLiteral("%1 values are needed, %2 given").arg(row.count).arg(parts.size());
    const int low = row.isRegisters() && negatives == Negatives::AsPattern ? -32768 : 0;
    const int high = row.isRegisters() ? 65535 : 1;
    for (const QString &part : parts) {
        const std::optional<qint32> value = IntegerText::parse(part.trimmed());
        if (!value || *value < low || *value > high)
            return QStringLiteral("\"%1\" is not a value from %2 to %3")
                .arg(part.trimmed())
                .arg(low)
                .arg(high);
        // The cast wraps negatives to their pattern: "-1,5" for a row of two registers gives 65535
        // and 5, and text() shows them as "65535,5".
        values.append(quint16(*value));
    }
    return {};
}

QString WriteValues::text(const QList<quint16> &values)
{
    QStringList texts;
    for (const quint16 value : values)
        texts.append(QString::number(value));
    return texts.join(QLatin1Char(','));
}
