/*
 * Feeds a stream of frames to a BootloaderDevice, records each outcome in a FrameLog and checks
 * the folder that SimDump writes from the two. The device must have handled the stream before the
 * dump is written, because the dump shows the memories as they are at that moment.
 * SimDump::write() returns an empty string on success and otherwise a text that describes the
 * problem.
 */
#include "BootloaderDevice.h"
#include "FrameLog.h"
#include "SimDump.h"
#include "TestFrames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestSimDump : public QObject {
    Q_OBJECT
private slots:
    void writesMemoriesAndLog();
    void reportsFolderThatCannotBeMade();
};

void TestSimDump::writesMemoriesAndLog()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    BootloaderDevice device;
    FrameLog log;
    const QByteArray stream = TestFrames::writeBlock(1, 0x100, TestFrames::pattern(4)) +
                              TestFrames::readBlock(1, 0x100) + QByteArray("\x01\xFF\"\\\r", 5) +
                              TestFrames::startApplication + TestFrames::readBlock(0, 0);
    // Start and step are sums of powers of two, so the times survive the way through JSON text and
    // can be compared exactly.
    double time = 0.25;
    for (const FrameOutcome &outcome : device.receive(stream)) {
        log.add(time, outcome);
        time += 0.5;
    }

    // Neither "nested" nor "dump" exists yet, so write() has to create both levels.
    const QString folder = temporary.filePath(QStringLiteral("nested/dump"));
    QCOMPARE(SimDump::write(folder, device, log), QString());

    QFile program(folder + QStringLiteral("/program.bin"));
    QFile external(folder + QStringLiteral("/external.bin"));
    QFile lines(folder + QStringLiteral("/log.jsonl"));
    QVERIFY(program.open(QIODevice::ReadOnly) && external.open(QIODevice::ReadOnly) &&
            lines.open(QIODevice::ReadOnly));
    // The write went to memory 1, the external one, so the program memory must still be blank.
    QCOMPARE(program.readAll(), QByteArray(BootloaderDevice::MemorySize, char(0xFF)));
    const QByteArray externalBytes = external.readAll();
    QCOMPARE(externalBytes.size(), BootloaderDevice::MemorySize);
    QCOMPARE(externalBytes.mid(0x100, 256), TestFrames::pattern(4));

    QList<QByteArray> entries = lines.readAll().split('\n');
    // The file ends with a line feed, which leaves one empty piece after the split. Taking it off
    // also proves that the last entry is complete.
    QCOMPARE(entries.takeLast(), QByteArray());
    QCOMPARE(entries.size(), 5);
    int received = 0;
    int sent = 0;
    for (int i = 0; i < entries.size(); ++i) {
        QJsonParseError error{};
        const QJsonObject entry = QJsonDocument::fromJson(entries.at(i), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(entry.value(QLatin1String("time")).toDouble(), 0.25 + 0.5 * i);
        // Latin-1 maps each character back to one byte, so the size of the text can be compared
        // with the byte count in "tx".
        const QByteArray answer = entry.value(QLatin1String("answer")).toString().toLatin1();
        QCOMPARE(entry.value(QLatin1String("tx")).toInt(), int(answer.size()));
        QVERIFY(entry.contains(QLatin1String("note")));
        received += entry.value(QLatin1String("rx")).toInt();
        sent += int(answer.size());
    }
    // Every byte on the line in both directions is accounted for, line feeds included.
    QCOMPARE(received, int(stream.size()));
    // The answers in order are write, read, "ERR." for the odd frame, nothing for the start frame,
    // and read.
    QCOMPARE(sent, 4 + 514 + 4 + 0 + 514);
    // Control characters, quotes and bytes above 0x7F survive as text.
    const QJsonObject odd = QJsonDocument::fromJson(entries.at(2)).object();
    QCOMPARE(odd.value(QLatin1String("frame")).toString().toLatin1(), QByteArray("\x01\xFF\"\\", 4));
    QCOMPARE(odd.value(QLatin1String("answer")).toString(), QStringLiteral("ERR."));
}

void TestSimDump::reportsFolderThatCannotBeMade()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // An ordinary file stands where a parent folder would be needed, so the folder below it cannot
    // be created.
    const QString blocker = temporary.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString problem = SimDump::write(blocker + QStringLiteral("/dump"), BootloaderDevice(), FrameLog());
    QVERIFY2(problem.contains(QLatin1String("file/dump")), qPrintable(problem));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSimDump)
#include "tst_simdump.moc"
