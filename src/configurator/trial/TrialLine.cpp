/*
 * Translates serial settings between the configuration's texts and indexes, the values of
 * QSerialPort and a readable line. The number of stop bits is not stored but derived from parity
 * and oneStopBit; bitsPerCharacter and text both ask stopBits, so they cannot disagree.
 */
#include "TrialLine.h"

#include "CodeTables.h"
#include "IntegerText.h"

namespace {

// Both 0 and 65535 are accepted; 70000 gives the fallback, and so does the -1 that stands for
// unusable text.
int millisecondsOr(const QString &text, int fallback)
{
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= 0 && value <= 65535 ? value : fallback;
}

QChar parityLetter(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::EvenParity:
        return QLatin1Char('E');
    case QSerialPort::OddParity:
        return QLatin1Char('O');
    default:
        return QLatin1Char('N');
    }
}

} // namespace

QSerialPort::StopBits TrialLine::stopBits() const
{
    // With a parity bit there is one stop bit, whatever oneStopBit says.
    return parity == QSerialPort::NoParity && !oneStopBit ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

int TrialLine::bitsPerCharacter() const
{
    const bool parityBit = parity != QSerialPort::NoParity;
    // Without parity and with two stop bits this is 1 + 8 + 0 + 2 = 11, with even parity 1 + 8 + 1
    // + 1 = 11, and 8N1 gives 10.
    return 1 + 8 + (parityBit ? 1 : 0) + (stopBits() == QSerialPort::TwoStop ? 2 : 1);
}

QString TrialLine::text() const
{
    return QStringLiteral("%1 8%2%3, time-out %4 ms, delay %5 ms")
        .arg(baud)
        .arg(parityLetter(parity))
        .arg(stopBits() == QSerialPort::TwoStop ? 2 : 1)
        .arg(timeoutMs)
        .arg(delayMs);
}

TrialLine TrialLine::fromParGen(const ParGenData &parGen)
{
    TrialLine line;
    line.baud = qint32(CodeTables::modbusBitRate(parGen.ModbusM_Baudrate));
    line.parity = parityFromIndex(parGen.ModbusM_Parity);
    // The fallbacks come from a default TrialLine, so they follow its field initialisers.
    line.timeoutMs = millisecondsOr(parGen.ModbusM_Time_Out, TrialLine().timeoutMs);
    line.delayMs = millisecondsOr(parGen.ModbusM_Delay_Cyclic, TrialLine().delayMs);
    return line;
}

QSerialPort::Parity TrialLine::parityFromIndex(int index)
{
    return index == 1 ? QSerialPort::OddParity : index == 2 ? QSerialPort::EvenParity : QSerialPort::NoParity;
}

int TrialLine::parityIndex(QSerialPort::Parity parity)
{
    return parity == QSerialPort::OddParity ? 1 : parity == QSerialPort::EvenParity ? 2 : 0;
}

// On false, parity keeps the value the caller gave it.
bool TrialLine::parityFromText(const QString &text, QSerialPort::Parity &parity)
{
    const QString word = text.trimmed().toUpper();
    if (word == QLatin1String("N") || word == QLatin1String("NONE"))
        parity = QSerialPort::NoParity;
    else if (word == QLatin1String("O") || word == QLatin1String("ODD"))
        parity = QSerialPort::OddParity;
    else if (word == QLatin1String("E") || word == QLatin1String("EVEN"))
        parity = QSerialPort::EvenParity;
    else
        return false;
    return true;
}
