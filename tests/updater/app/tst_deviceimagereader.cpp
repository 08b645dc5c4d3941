/*
 * Cancels an image read from a simulated device at two moments: straight after start(), and from
 * inside the progress signal once data flows. The signal spy and the progress handler are attached
 * before start(), so no early signal is missed. The simulator is stopped before its frames are
 * counted.
 */
#include "DeviceImageReader.h"
#include "SimDevice.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Cancelling an image read at any point ends it: the port is closed, finished(Cancelled)
// follows, and nothing is written into the folder.
class TestDeviceImageReader : public QObject {
    Q_OBJECT
private slots:
    void cancelEndsTheRun_data();
    void cancelEndsTheRun();
};

void TestDeviceImageReader::cancelEndsTheRun_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("while the port opens") << false;
    QTest::newRow("during the read of bank 1") << true;
}

void TestDeviceImageReader::cancelEndsTheRun()
{
    QFETCH(bool, whileReading);
    QTemporaryDir dir;
    SimDevice sim(dir.path());
    QVERIFY2(sim.start({"--baud", "115200"}), qPrintable(sim.problem()));
    const QString folder = dir.filePath("read");

    DeviceImageReader reader(sim.port(), folder);
    reader.setTiming(UpdateTiming::immediate());
    QSignalSpy finished(&reader, &DeviceImageReader::finished);
    // 256 bytes is one block, so the cancel lands after the first of bank 1's eight blocks, from
    // within the reader's own signal.
    connect(&reader, &DeviceImageReader::progress, this, [&reader, whileReading](qint64 done, qint64) {
        if (whileReading && done >= 256)
            reader.cancel();
    });
    reader.start();
    if (!whileReading)
        reader.cancel();

    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<ReadImageResult::Kind>(), ReadImageResult::Cancelled);
    // Both no folder at all and an empty one are accepted.
    QVERIFY(!QDir(folder).exists() || QDir(folder).isEmpty());
    QVERIFY(sim.stop());
    // The read stopped early: bank 1 is eight blocks.
    QVERIFY(sim.frames().count() < 8);
}

#include "TestEntry.h"
QTEST_MAIN(TestDeviceImageReader)
#include "tst_deviceimagereader.moc"
