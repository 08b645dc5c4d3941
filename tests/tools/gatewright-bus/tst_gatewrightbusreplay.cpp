/*
 * Runs the replay command of gatewright-bus as a separate process on a virtual CAN bus and
 * compares what arrives there with a log built in memory. fieldLog() gives the same text for the
 * same count, so writeLog() can put it on disk for the tool while the test parses a second copy
 * into the expected frames. The Listener has to be connected before the tool starts, or early
 * frames would be lost. It collects frames from the event loop, so the tests wait with QTRY macros
 * and qWait, which keep that loop running.
 */
#include "CandumpLine.h"
#include "LanguageTable.h"
#include "ToolProcess.h"
#include "VirtualCanBus.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

namespace {

// 0x181 and the 29-bit 0x18FF0001 every 50 ms on can0 for 'count' steps, 0x3A0 on can1 between
// them, one error frame and a damaged line: only can0's data and remote frames are replayed.
QByteArray fieldLog(int count)
{
    QByteArray log;
    for (int i = 0; i < count; ++i) {
        // The microseconds are padded to six digits: step 1 gives .050000, where a bare 50000
        // would read as half a second. Step 21 gives 1700000001.050000.
        const QByteArray at = QStringLiteral("(%1.%2) ")
                                  .arg(1700000000 + i / 20)
                                  .arg(i % 20 * 50000, 6, 10, QLatin1Char('0'))
                                  .toLatin1();
        // The first data byte is the step number in hex, so step 10 sends 0A 11 and a swapped or
        // lost frame shows up in the payload. It wraps after 255, which the 400-step row reaches.
        log += at + "can0 181#" + QByteArray::number(i % 256, 16).rightJustified(2, '0') + "11 R\n";
        log += at + "can1 3A0#FF\n";
        // Remote frames come at steps 0, 3, 6 and so on. Six steps therefore hold 6 data and 2
        // remote frames on can0, the 8 that confirmationNeeded() expects.
        if (i % 3 == 0)
            log += at + "can0 18FF0001#R\n";
        if (i == 2)
            log += at + "can0 20000040#0000000000000000\nnot a frame\n";
    }
    return log;
}

// frames and receivedMs grow together, so one index names a frame and its arrival in milliseconds
// since listen() started the clock.
struct Listener {
    std::unique_ptr<QCanBusDevice> device;
    QList<QCanBusFrame> frames;
    QList<qint64> receivedMs;
    QElapsedTimer clock;
};

} // namespace

class TestGatewrightBusReplay : public QObject {
    Q_OBJECT
public:
    TestGatewrightBusReplay() { m_english.Fill_Default_Language(); }

private slots:
    void initTestCase();
    void confirmationNeeded();
    void replayedFrameForFrame_data();
    void replayedFrameForFrame();

private:
    std::unique_ptr<Listener> listen(const QString &interfaceName);
    QString writeLog(const QTemporaryDir &dir, int count);
    LanguageTable m_english;
};

// A skip in initTestCase() skips all tests of the class, so they need no plugin check of their
// own.
void TestGatewrightBusReplay::initTestCase()
{
    if (!QCanBus::instance()->plugins().contains(QStringLiteral("virtualcan")))
        QSKIP("Qt's virtualcan plugin is not installed");
}

QString TestGatewrightBusReplay::writeLog(const QTemporaryDir &dir, int count)
{
    const QString path = dir.filePath(QStringLiteral("field.log"));
    QFile file(path);
    // The file closes when the function returns, so the whole log is on disk before the tool is
    // given its path.
    if (file.open(QIODevice::WriteOnly))
        file.write(fieldLog(count));
    return path;
}

// Returns null if the device cannot be created or refuses to connect. A returned device may still
// be connecting, so callers wait for ConnectedState before they start the tool.
std::unique_ptr<Listener> TestGatewrightBusReplay::listen(const QString &interfaceName)
{
    auto listener = std::make_unique<Listener>();
    listener->device.reset(QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), interfaceName));
    if (!listener->device || !listener->device->connectDevice())
        return nullptr;
    // The handler keeps a plain pointer to the Listener. That stays valid after the return because
    // only the unique_ptr moves, not the object on the heap.
    Listener *self = listener.get();
    listener->clock.start();
    QObject::connect(self->device.get(), &QCanBusDevice::framesReceived, [self] {
        // One signal can stand for several frames, so the queue is emptied each time.
        while (self->device->framesAvailable() > 0) {
            self->frames.append(self->device->readFrame());
            self->receivedMs.append(self->clock.elapsed());
        }
    });
    return listener;
}

// Without --yes nothing reaches the bus; the tool names what it would send.
void TestGatewrightBusReplay::confirmationNeeded()
{
    const VirtualCanBus bus;
    const std::unique_ptr<Listener> listener = listen(bus.interfaceName());
    QVERIFY(listener);
    QTRY_COMPARE(listener->device->state(), QCanBusDevice::ConnectedState);
    const QTemporaryDir dir;
    QProcess tool;
    tool.start(ToolProcess::path(QStringLiteral("gatewright-bus")),
               {QStringLiteral("replay"), QStringLiteral("--plugin"), QStringLiteral("virtualcan"),
                bus.interfaceName(), writeLog(dir, 6), QStringLiteral("--speed"), QStringLiteral("max")});
    QTRY_COMPARE_WITH_TIMEOUT(tool.state(), QProcess::NotRunning, 20000);
    QCOMPARE(tool.exitCode(), 2);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("would replay 8 frames of can0")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("identifiers: 0x181, 0x18FF0001")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("--yes")), qPrintable(err));
    // Frames sent in spite of the refusal could still be on their way when the process ends; the
    // wait lets them arrive before the count is checked.
    QTest::qWait(200);
    QCOMPARE(listener->frames.size(), 0);
}

void TestGatewrightBusReplay::replayedFrameForFrame_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("atLeastMs"); // the log's own span at that speed, less a frame
    // Ten steps span 9 x 50 = 450 ms, so 400 leaves one step of slack. Forty steps at tenfold
    // speed span 1950 / 10 = 195 ms against 150. At full speed only content and order count.
    QTest::newRow("the log's timing") << "1" << 10 << 400;
    QTest::newRow("ten times") << "10" << 40 << 150;
    QTest::newRow("as fast as the bus takes") << "max" << 400 << 0;
}

// What a listener on the bus saw is the log's can0 frames, in order, with their data, at the log's
// timing or faster; nothing of can1, no error frame.
void TestGatewrightBusReplay::replayedFrameForFrame()
{
    QFETCH(QString, speed);
    QFETCH(int, steps);
    QFETCH(int, atLeastMs);
    const VirtualCanBus bus;
    const std::unique_ptr<Listener> listener = listen(bus.interfaceName());
    QVERIFY(listener);
    QTRY_COMPARE(listener->device->state(), QCanBusDevice::ConnectedState);
    const QTemporaryDir dir;
    const QString log = writeLog(dir, steps);
    QList<QCanBusFrame> expected;
    for (const QByteArray &line : fieldLog(steps).split('\n')) {
        QString error;
        const std::optional<CandumpLine> read =
            CandumpLine::parse(QString::fromLatin1(line), error, m_english);
        // Applies the tool's own selection to the parsed lines: the damaged line, can1 and the
        // error frame drop out. Ten steps leave 10 data and 4 remote frames.
        if (read && read->interfaceName == u"can0" && read->frame.frameType() != QCanBusFrame::ErrorFrame)
            expected.append(read->frame);
    }
    QProcess tool;
    tool.start(ToolProcess::path(QStringLiteral("gatewright-bus")),
               {QStringLiteral("replay"), QStringLiteral("--plugin"), QStringLiteral("virtualcan"),
                bus.interfaceName(), log, QStringLiteral("--speed"), speed, QStringLiteral("--yes")});
    QTRY_COMPARE_WITH_TIMEOUT(tool.state(), QProcess::NotRunning, 60000);
    const QByteArray err = tool.readAllStandardError();
    QVERIFY2(tool.exitCode() == 0, err.constData());
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    // The tool can exit before the listener has read its last frames, so the count gets time to
    // catch up. Equal sizes also make the indexing below valid.
    QTRY_COMPARE_WITH_TIMEOUT(listener->frames.size(), expected.size(), 10000);
    for (int i = 0; i < expected.size(); ++i) {
        const QCanBusFrame &seen = listener->frames.at(i);
        QCOMPARE(seen.frameId(), expected.at(i).frameId());
        QCOMPARE(seen.hasExtendedFrameFormat(), expected.at(i).hasExtendedFrameFormat());
        QCOMPARE(seen.frameType(), expected.at(i).frameType());
        if (seen.frameType() == QCanBusFrame::DataFrame)
            QCOMPARE(seen.payload(), expected.at(i).payload());
    }
    // Only a lower bound is checked, so a slow machine cannot fail the test, while a replay that
    // ignores the log's timing does.
    QVERIFY2(listener->receivedMs.last() - listener->receivedMs.first() >= atLeastMs,
             qPrintable(QString::number(listener->receivedMs.last() - listener->receivedMs.first())));
    QVERIFY2(out.startsWith(QStringLiteral("replayed %1 of %1 frames of can0").arg(expected.size())),
             qPrintable(out));
}

#include "TestEntry.h"
QTEST_MAIN(TestGatewrightBusReplay)
#include "tst_gatewrightbusreplay.moc"
