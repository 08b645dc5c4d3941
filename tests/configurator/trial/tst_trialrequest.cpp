/*
 * Checks the conversions behind a trial without a serial port: table cells to a Modbus request,
 * registers to floats, typed text to write values, and the line's parity to its stop bits. Each
 * test runs once for every row that the method of the same name ending in _data adds. The two cell
 * builders supply complete table rows, so that a case states only the cells it is about.
 */
#include "CobRequestTable.h"
#include "FloatWords.h"
#include "TrialLine.h"
#include "TrialRow.h"
#include "WriteValues.h"

#include <QtTest>

// The request each row makes, the floats read back and the values a write accepts.
class TestTrialRequest : public QObject {
    Q_OBJECT
private slots:
    void requestOfRow_data();
    void requestOfRow();
    void floatDecoding_data();
    void floatDecoding();
    void writeValues_data();
    void writeValues();
    void stopBits_data();
    void stopBits();
};

namespace {

// Cells of a table row, column 1 first.
QStringList requestCells(const QString &slave, const QString &address, const QString &type,
                         const QString &count)
{
    // The cells are told apart by position alone: slave, address, type and count are columns 3 to
    // 6, and the others hold fixed values that the cases do not check.
    return {QStringLiteral("0x181"),
            CobRequestTable::standardCan(),
            slave,
            address,
            type,
            count,
            QStringLiteral("N"),
            QStringLiteral("1"),
            QStringLiteral("100"),
            QStringLiteral("0"),
            QStringLiteral("M")};
}

// Slave 9 and address 0x10 are fixed, which is why each write case expects 9 and 16.
QStringList settingCells(const QString &type, const QString &count)
{
    return {QStringLiteral("0x201"),
            CobRequestTable::standardCan(),
            QStringLiteral("9"),
            QStringLiteral("0x10"),
            type,
            count,
            QStringLiteral("M")};
}

} // namespace

void TestTrialRequest::requestOfRow_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");

    QTest::newRow("coil status") << requestCells("7", "0", "Coil Status", "64") << false << 7 << 1 << 0 << 64;
    // The highest slave number and the highest address of Modbus; with a count of 1 the request
    // still ends at 65535.
    QTest::newRow("input status") << requestCells("247", "65535", "Input Status", "1") << false << 247 << 2
                                  << 65535 << 1;
    // Both hex spellings are accepted, 0x and $: $9C78 is 40056.
    QTest::newRow("holding register, hex address")
        << requestCells("0x0A", "$9C78", "Holding Register", "4") << false << 10 << 3 << 40056 << 4;
    QTest::newRow("input register, leading blank")
        << requestCells(" 3", "120", "Input Register", "2") << false << 3 << 4 << 120 << 2;
    // For a write the count chooses the function: one coil gives 5 and several give 15, one
    // register gives 6 and several give 16.
    QTest::newRow("write one coil") << settingCells("Coil Status", "1") << true << 9 << 5 << 16 << 1;
    QTest::newRow("write coils") << settingCells("Coil Status", "12") << true << 9 << 15 << 16 << 12;
    QTest::newRow("write one register") << settingCells("Holding Register", "1") << true << 9 << 6 << 16 << 1;
    QTest::newRow("write registers") << settingCells("Holding Register", "4") << true << 9 << 16 << 16 << 4;
}

void TestTrialRequest::requestOfRow()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, write);
    // The 3 is an arbitrary row number that must come through unchanged, so that a result can be
    // traced back to its table row.
    const TrialRow row = write ? TrialRow::fromSettingCells(3, cells) : TrialRow::fromRequestCells(3, cells);
    QCOMPARE(row.row, 3);
    QCOMPARE(row.isWrite(), write);
    QTEST(row.slave, "slave");
    QTEST(row.functionCode(), "function");
    QTEST(row.address, "address");
    QTEST(row.count, "count");
}

void TestTrialRequest::floatDecoding_data()
{
    QTest::addColumn<QList<quint16>>("registers");
    QTest::addColumn<FloatWords::Order>("order");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QList<double>>("values");

    // 12.5 is 0x41480000, -2.25 is 0xC0100000.
    QTest::newRow("high word first") << QList<quint16>{0x4148, 0x0000} << FloatWords::Order::HighWordFirst
                                     << 1 << QList<double>{12.5};
    QTest::newRow("low word first") << QList<quint16>{0x0000, 0x4148} << FloatWords::Order::LowWordFirst << 1
                                    << QList<double>{12.5};
    // Swapped, the two words form 0x00004148, a number of about 2e-41, which the tolerance of the
    // check takes as 0.
    QTest::newRow("wrong order reads another number")
        << QList<quint16>{0x4148, 0x0000} << FloatWords::Order::LowWordFirst << 1 << QList<double>{0.0};
    // The factor applies after decoding and to each pair: 12.5 and -2.25 times 100 give 1250 and
    // -225.
    QTest::newRow("two pairs times factor")
        << QList<quint16>{0x4148, 0x0000, 0xC010, 0x0000} << FloatWords::Order::HighWordFirst << 100
        << QList<double>{1250, -225};
    // Three registers make one pair; the third has no partner and adds no value. The pair gives
    // -2.25 times 10.
    QTest::newRow("odd register left out") << QList<quint16>{0xC010, 0x0000, 0x1234}
                                           << FloatWords::Order::HighWordFirst << 10 << QList<double>{-22.5};
}

void TestTrialRequest::floatDecoding()
{
    QFETCH(QList<quint16>, registers);
    QFETCH(FloatWords::Order, order);
    QFETCH(int, factor);
    QFETCH(QList<double>, values);
    const QList<double> decoded = FloatWords::decode(registers, order, factor);
    // QCOMPARE returns on a mismatch, so the loop below never reads past the end of a shorter
    // result.
    QCOMPARE(decoded.size(), values.size());
    // The tolerance grows with the expected value but does not shrink below 1e-6: for 1250 it is
    // 0.00125, for 0 it is 0.000001.
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(qAbs(decoded.at(i) - values.at(i)) < 1e-6 * qMax(1.0, qAbs(values.at(i))),
                 qPrintable(QString::number(decoded.at(i))));
}

void TestTrialRequest::writeValues_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<quint16>>("values"); // empty: refused

    QTest::newRow("register") << "Holding Register" << 1 << "1234" << QList<quint16>{1234};
    // Blanks after a comma are allowed, and a negative number is stored as its 16-bit two's
    // complement, so -1 gives the same register as 0xFFFF.
    QTest::newRow("registers, hex and negative")
        << "Holding Register" << 3 << "0xFFFF, -1,$10" << QList<quint16>{0xFFFF, 0xFFFF, 16};
    // The number of values must equal the count of the row; neither missing nor surplus values are
    // accepted.
    QTest::newRow("too few values") << "Holding Register" << 2 << "1" << QList<quint16>{};
    QTest::newRow("too many values") << "Holding Register" << 1 << "1,2" << QList<quint16>{};
    // One more than a 16-bit register can hold: it must be refused, not wrapped to 0.
    QTest::newRow("register too large") << "Holding Register" << 1 << "65536" << QList<quint16>{};
    QTest::newRow("not a number") << "Holding Register" << 1 << "ten" << QList<quint16>{};
    QTest::newRow("empty") << "Holding Register" << 1 << "" << QList<quint16>{};
    QTest::newRow("coils") << "Coil Status" << 3 << "1,0,1" << QList<quint16>{1, 0, 1};
    QTest::newRow("coil other than 0 or 1") << "Coil Status" << 1 << "2" << QList<quint16>{};
}

void TestTrialRequest::writeValues()
{
    QFETCH(QString, type);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QList<quint16>, values);
    // The row comes from setting cells because parse() takes from it both the type, coil or
    // register, and the count.
    const TrialRow row = TrialRow::fromSettingCells(1, settingCells(type, QString::number(count)));
    QList<quint16> parsed;
    const QString problem = WriteValues::parse(row, text, parsed);
    // A problem text must come back exactly when the case expects a refusal. What parsed holds
    // after a refusal is not checked.
    QCOMPARE(problem.isEmpty(), !values.isEmpty());
    if (!values.isEmpty())
        QCOMPARE(parsed, values);
}

void TestTrialRequest::stopBits_data()
{
    QTest::addColumn<QSerialPort::Parity>("parity");
    QTest::addColumn<bool>("oneStopBit");
    QTest::addColumn<QSerialPort::StopBits>("stopBits");
    QTest::addColumn<int>("bits");

    // A start bit, 8 data bits and 2 stop bits make 11: the second stop bit takes the place of the
    // parity bit, so the character keeps its length.
    QTest::newRow("no parity: two stop bits") << QSerialPort::NoParity << false << QSerialPort::TwoStop << 11;
    // Only this choice shortens the character, to 1 + 8 + 1 = 10 bits.
    QTest::newRow("no parity, 8N1 chosen") << QSerialPort::NoParity << true << QSerialPort::OneStop << 10;
    QTest::newRow("even parity: one stop bit")
        << QSerialPort::EvenParity << false << QSerialPort::OneStop << 11;
    // With parity there is one stop bit whether or not oneStopBit is set: 1 + 8 + 1 + 1 = 11 bits,
    // as in the even case above.
    QTest::newRow("odd parity") << QSerialPort::OddParity << true << QSerialPort::OneStop << 11;
}

void TestTrialRequest::stopBits()
{
    QFETCH(QSerialPort::Parity, parity);
    QFETCH(bool, oneStopBit);
    TrialLine line;
    line.parity = parity;
    line.oneStopBit = oneStopBit;
    QTEST(line.stopBits(), "stopBits");
    QTEST(line.bitsPerCharacter(), "bits");
}

#include "TestEntry.h"
QTEST_MAIN(TestTrialRequest)
#include "tst_trialrequest.moc"
