#pragma once

#include "ParGenData.h"

#include <QSerialPort>
#include <QString>

// The serial line of a trial: the configuration's Modbus master settings, which the user may
// change for one trial without changing the configuration.
struct TrialLine {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    // Modbus RTU sends two stop bits without parity; many slaves use one all the same (8N1).
    bool oneStopBit = false;
    int timeoutMs = 1000;
    int delayMs = 100;
    // Requests sent again after a time-out or a damaged answer; the converter sends none.
    int retries = 0;

    QSerialPort::StopBits stopBits() const;
    // Bits on the line for one character: start, eight data, parity or stop, stop.
    int bitsPerCharacter() const;
    // "19200 8E1, time-out 1000 ms, delay 100 ms"
    QString text() const;

    // The settings of a configuration; an unusable time-out or delay text gives its default.
    static TrialLine fromParGen(const ParGenData &parGen);
    // The parity of a ParGen.xml index (0 NONE, 1 ODD, 2 EVEN) and back.
    static QSerialPort::Parity parityFromIndex(int index);
    static int parityIndex(QSerialPort::Parity parity);
    // "N", "O", "E" or "NONE", "ODD", "EVEN" (any case); false for anything else.
    static bool parityFromText(const QString &text, QSerialPort::Parity &parity);
};
