#include "CandumpLine.h"
#include "CandumpReader.h"
#include "CandumpWriter.h"
#include "ChildRun.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCandumpLine : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void damagedLine_data();
    void damagedLine();
    void logKeepsReadingAfterDamagedLines();
    void recordingOnAFullDisk();
};

namespace {

QCanBusFrame dataFrame(quint32 id, bool extended, const QByteArray &payload)
{
    QCanBusFrame frame(id, payload);
    frame.setExtendedFrameFormat(extended);
    return frame;
}

} // namespace

// Each line is read into the frame the columns describe, and written back character for character.
void TestCandumpLine::roundTrip_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<qint64>("microseconds");

    const int data = QCanBusFrame::DataFrame;
    const int remote = QCanBusFrame::RemoteRequestFrame;
    QTest::newRow("standard, 8 bytes")
        << "(1700000000.123456) can0 181#1122334455667788" << data << 0x181u << false
        << QByteArray::fromHex("1122334455667788") << Q_INT64_C(1700000000123456);
    QTest::newRow("standard, no data")
        << "(0000000001.000001) vcan0 7FF#" << data << 0x7FFu << false << QByteArray() << Q_INT64_C(1000001);
    QTest::newRow("standard, 1 byte, id 0") << "(1700000000.000000) can1 000#AB" << data << 0u << false
                                            << QByteArray::fromHex("AB") << Q_INT64_C(1700000000000000);
    QTest::newRow("extended, 3 bytes")
        << "(1700000000.500000) can0 18FF0001#0102FF" << data << 0x18FF0001u << true
        << QByteArray::fromHex("0102FF") << Q_INT64_C(1700000000500000);
    QTest::newRow("extended small id") << "(1700000000.500000) can0 00000181#00" << data << 0x181u << true
                                       << QByteArray::fromHex("00") << Q_INT64_C(1700000000500000);
    QTest::newRow("remote, no length") << "(1700000000.000010) can0 123#R" << remote << 0x123u << false
                                       << QByteArray() << Q_INT64_C(1700000000000010);
    QTest::newRow("remote, length 8") << "(1700000000.000010) can0 1FFFFFFF#R8" << remote << 0x1FFFFFFFu
                                      << true << QByteArray(8, '\0') << Q_INT64_C(1700000000000010);
}

void TestCandumpLine::roundTrip()
{
    QFETCH(QString, line);
    QFETCH(int, type);
    QFETCH(quint32, id);
    QFETCH(bool, extended);
    QFETCH(QByteArray, payload);
    QFETCH(qint64, microseconds);
    QString error;
    const std::optional<CandumpLine> read = CandumpLine::parse(line, error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(int(read->frame.frameType()), type);
    QCOMPARE(read->frame.frameId(), id);
    QCOMPARE(read->frame.hasExtendedFrameFormat(), extended);
    QCOMPARE(read->frame.payload(), payload);
    QCOMPARE(CandumpLine::microseconds(read->frame), microseconds);
    QCOMPARE(CandumpLine::format(read->frame, read->interfaceName), line);
}

void TestCandumpLine::damagedLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no time") << "can0 181#11"
                             << "expected";
    QTest::newRow("time not in brackets") << "1700000000.123456 can0 181#11"
                                          << "brackets";
    QTest::newRow("time without microseconds") << "(1700000000) can0 181#11"
                                               << "seconds.microseconds";
    QTest::newRow("time with letters") << "(17000000x0.123456) can0 181#11"
                                       << "seconds.microseconds";
    QTest::newRow("no hash") << "(1700000000.123456) can0 18111"
                             << "no \"#\"";
    QTest::newRow("id of 4 digits") << "(1700000000.123456) can0 0181#11"
                                    << "identifier";
    QTest::newRow("11-bit id too large") << "(1700000000.123456) can0 800#11"
                                         << "identifier";
    QTest::newRow("29-bit id too large") << "(1700000000.123456) can0 40000000#11"
                                         << "identifier";
    QTest::newRow("id not hex") << "(1700000000.123456) can0 1G1#11"
                                << "identifier";
    QTest::newRow("odd data digits") << "(1700000000.123456) can0 181#112"
                                     << "0 to 8 bytes";
    QTest::newRow("nine bytes") << "(1700000000.123456) can0 181#112233445566778899"
                                << "0 to 8 bytes";
    QTest::newRow("data not hex") << "(1700000000.123456) can0 181#11ZZ"
                                  << "\"ZZ\"";
    QTest::newRow("remote length 9") << "(1700000000.123456) can0 181#R9"
                                     << "length 0 to 8";
    QTest::newRow("CAN FD") << "(1700000000.123456) can0 181##011223344"
                            << "CAN FD";
    QTest::newRow("cut short") << "(1700000000.123456) can0"
                               << "expected";
}

void TestCandumpLine::damagedLine()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!CandumpLine::parse(line, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// A log written by the writer, with a damaged line and an error frame put in by hand, reads back
// every frame; the damaged line is reported with its number and the lines after it still count.
void TestCandumpLine::logKeepsReadingAfterDamagedLines()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bus.log"));
    QList<QCanBusFrame> frames;
    for (int i = 0; i < 3; ++i) {
        QCanBusFrame frame = dataFrame(0x181 + quint32(i), i == 2, QByteArray(i + 1, char(i)));
        frame.setTimeStamp(QCanBusFrame::TimeStamp(1700000000 + i, 250000));
        frames.append(frame);
    }
    {
        CandumpWriter writer;
        QCOMPARE(writer.open(path), QString());
        for (const QCanBusFrame &frame : frames)
            QVERIFY(writer.write(frame, QStringLiteral("can0")));
        QCOMPARE(writer.close(), QString());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("(1700000003.000000) can0 181#GG\n\n(1700000004.000000) can0 20000040#0000000000000000\n");
    file.write(QByteArray(5000, 'x') + "\n(1700000005.000000) can0 185#01");
    file.close();

    QList<CandumpLine> read;
    QList<qint64> badLines;
    const QString error = CandumpReader::read(
        path, [&](const CandumpLine &line) { read.append(line); },
        [&](qint64 number, const QString &) { badLines.append(number); });
    QCOMPARE(error, QString());
    QCOMPARE(badLines, (QList<qint64>{4, 7}));
    QCOMPARE(read.size(), 5);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(read.at(i).frame.frameId(), frames.at(i).frameId());
        QCOMPARE(read.at(i).frame.payload(), frames.at(i).payload());
        QCOMPARE(CandumpLine::microseconds(read.at(i).frame), CandumpLine::microseconds(frames.at(i)));
    }
    QCOMPARE(read.at(3).frame.frameType(), QCanBusFrame::ErrorFrame);
    QVERIFY(read.at(3).frame.error() & QCanBusFrame::BusOffError);
    QCOMPARE(read.at(4).frame.frameId(), 0x185u);
}

// A disk that fills during a recording: the writer says so with the file's name and the reason,
// and what was written before stays in the log.
void TestCandumpLine::recordingOnAFullDisk()
{
    if (!ChildRun::canLimit())
        QSKIP("a full disk is made in a child under a file-size limit, which needs Linux");
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.log"));
    ChildRun::Limits limits;
    limits.fileSizeLimit = 1000;
    const QString error = ChildRun::run(
        [&path] {
            CandumpWriter writer;
            if (!writer.open(path).isEmpty())
                return QStringLiteral("not opened");
            QCanBusFrame frame = dataFrame(0x181, false, QByteArray(8, '\x55'));
            bool failed = false;
            for (int i = 0; i < 1000 && !failed; ++i) {
                failed = !writer.write(frame, QStringLiteral("can0"));
                if (i % 10 == 0)
                    writer.flush();
            }
            return writer.close();
        },
        limits);
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write ")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("full.log")), qPrintable(error));
    qint64 frames = 0;
    QCOMPARE(CandumpReader::read(
                 path, [&](const CandumpLine &) { ++frames; }, [](qint64, const QString &) {}),
             QString());
    QVERIFY(frames > 0);
}

#include "TestEntry.h"
QTEST_MAIN(TestCandumpLine)
#include "tst_candumpline.moc"
