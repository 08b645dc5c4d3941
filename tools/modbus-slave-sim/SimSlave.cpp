/*
 * Answers reads from the values stored so far, or from a pattern computed from the address, and
 * picks the exception for a range of addresses.
 */
#include "SimSlave.h"

#include <QString>

quint16 SimSlave::value(Table table, int address) const
{
    const QMap<int, quint16> &values = m_values[int(table)];
    const auto found = values.constFind(address);
    if (found != values.constEnd())
        return *found;
    const bool bits = table == Table::Coils || table == Table::Statuses;
    return bits ? quint16(address % 2) : quint16(address);
}

void SimSlave::setValue(Table table, int address, quint16 value)
{
    m_values[int(table)].insert(address, value);
}

int SimSlave::exceptionFor(int address, int count) const
{
    // Touching is enough: 4 items from 18 end at 21 and so meet a range of 10 to 19. The first
    // range that matches wins.
    const int last = address + count - 1;
    for (const ExceptionRange &range : exceptions) {
        if (address <= range.last && last >= range.first)
            return range.code;
    }
    return 0;
}

bool SimSlave::tableFromWord(const QString &word, Table &table)
{
    // The index becomes the table, so the words must keep the order of the enum.
    static const char *const words[] = {"coil", "status", "holding", "input"};
    for (int i = 0; i < 4; ++i) {
        if (word == QLatin1String(words[i])) {
            table = Table(i);
            return true;
        }
    }
    return false;
}
