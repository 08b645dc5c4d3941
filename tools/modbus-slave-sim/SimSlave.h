#pragma once

#include <QList>
#include <QMap>

// One simulated slave: its four data tables and its faults. Addresses nobody set read as a
// pattern a test can predict: a register holds its own address, a coil or status is on at an odd
// address.
class SimSlave {
public:
    enum class Table { Coils, Statuses, HoldingRegisters, InputRegisters };

    struct ExceptionRange {
        int first = 0;
        int last = 0;
        int code = 0;
    };

    bool silent = false;
    bool damagedCrc = false;
    bool noiseBefore = false; // its answer comes right behind a few bytes of line noise
    int delayMs = 0;
    QList<ExceptionRange> exceptions;

    quint16 value(Table table, int address) const;
    void setValue(Table table, int address, quint16 value);
    // The exception code for a request over count items from address, 0 when none applies.
    int exceptionFor(int address, int count) const;

    static bool tableFromWord(const QString &word, Table &table);

private:
    QMap<int, quint16> m_values[4];
};
