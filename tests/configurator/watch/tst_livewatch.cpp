#include "CandumpReader.h"
#include "LanguageTable.h"
#include "LiveWatch.h"
#include "VirtualCanBus.h"

#include <QCanBus>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

PlannedFrame cyclic(int row, quint32 cob, qint64 periodMs)
{
    PlannedFrame frame;
    frame.source = row == 0 ? PlannedFrame::Source::Heartbeat : PlannedFrame::Source::Request;
    frame.row = row;
    frame.cob = cob;
    frame.periodMs = periodMs;
    return frame;
}

// The heartbeat every 100 ms, 0x181 every 100 ms (sent twice as often, so a busy machine's timer
// delays do not make it late), 0x182 every 50 ms.
WatchPlan plan()
{
    WatchPlan plan;
    plan.bitRate = 500000;
    plan.frames = {cyclic(0, 0x101, 100), cyclic(1, 0x181, 100), cyclic(2, 0x182, 50)};
    return plan;
}

std::unique_ptr<QCanBusDevice> connectedDevice(const QString &plugin, const QString &name)
{
    std::unique_ptr<QCanBusDevice> device(QCanBus::instance()->createDevice(plugin, name));
    if (!device || !device->connectDevice())
        return nullptr;
    QDeadlineTimer deadline(3000);
    while (device->state() != QCanBusDevice::ConnectedState && !deadline.hasExpired())
        QTest::qWait(10);
    return device->state() == QCanBusDevice::ConnectedState ? std::move(device) : nullptr;
}

// Sends the planned frames on a timer for about a second: 0x181 as planned, the heartbeat with one
// gap of 250 ms, 0x182 never.
void sendPlannedFrames(QCanBusDevice &sender)
{
    QTimer timer;
    int tick = 0; // 50 ms each
    QObject::connect(&timer, &QTimer::timeout, [&] {
        sender.writeFrame(QCanBusFrame(0x181, QByteArray::fromHex("0102")));
        if (tick % 2 == 0 && tick != 8 && tick != 10 && tick != 12 && tick != 14)
            sender.writeFrame(QCanBusFrame(0x101, QByteArray::fromHex("05")));
        ++tick;
    });
    timer.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(tick >= 24, 5000);
}

} // namespace

class TestLiveWatch : public QObject {
    Q_OBJECT
public:
    TestLiveWatch() { m_english.Fill_Default_Language(); }

private slots:
    void interfaceGone();
    void virtualBus();
    void unknownInterface();
    void kernelVirtualBus();

private:
    LanguageTable m_english;
};

// Two devices on Qt's virtual bus (the test's own): one sends, the watch reads and records.
void TestLiveWatch::virtualBus()
{
    const QTemporaryDir dir;
    LiveWatch watch(plan(), m_english);
    QCOMPARE(watch.start(QString::fromLatin1(VirtualCanBus::Plugin), VirtualCanBus::interfaceName()),
             QString());
    QTRY_VERIFY_WITH_TIMEOUT(watch.isRunning(), 3000);
    const QString log = dir.filePath(QStringLiteral("bus.log"));
    QCOMPARE(watch.startRecording(log), QString());
    const std::unique_ptr<QCanBusDevice> sender =
        connectedDevice(QString::fromLatin1(VirtualCanBus::Plugin), VirtualCanBus::interfaceName());
    QVERIFY(sender);

    sendPlannedFrames(*sender);
    QTest::qWait(100);
    watch.stop();
    const WatchReport report = watch.report();
    QVERIFY2(report.lines.at(1).seen.count() >= 20,
             qPrintable(QString::number(report.lines.at(1).seen.count())));
    QCOMPARE(report.lines.at(0).state, WatchReport::State::Late);
    QVERIFY(report.lines.at(0).seen.longestPeriodMs() >= 200);
    QCOMPARE(report.lines.at(2).state, WatchReport::State::Missing);
    QCOMPARE(report.lines.at(2).seen.count(), 0);

    qint64 recorded = 0;
    QCOMPARE(CandumpReader::read(
                 log, m_english, [&](const CandumpLine &) { ++recorded; },
                 [](qint64, const QString &) { QFAIL("bad line"); }),
             QString());
    QCOMPARE(recorded, report.frames);
}

// The virtual bus goes away under the watch: a child process holds the bus (the first virtualcan
// device on a port serves it) and ends; the watch ends by itself and says why. This runs first,
// before the test process serves a virtual bus of its own. The reason is given in Italian.
void TestLiveWatch::interfaceGone()
{
    // Chosen before the fork, so the child serves the bus the watch then opens.
    const QString bus = VirtualCanBus::interfaceName();
    const pid_t child = fork();
    if (child == 0) {
        const std::unique_ptr<QCanBusDevice> server =
            connectedDevice(QString::fromLatin1(VirtualCanBus::Plugin), bus);
        QTest::qWait(1500);
        _exit(server ? 0 : 1);
    }
    QVERIFY(child > 0);
    QTest::qWait(500);
    LanguageTable italian;
    italian.Fill_Default_Language();
    QVERIFY(italian.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng")));
    LiveWatch watch(plan(), italian);
    QSignalSpy ended(&watch, &LiveWatch::ended);
    QCOMPARE(watch.start(QString::fromLatin1(VirtualCanBus::Plugin), bus), QString());
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 2 * LiveWatch::CheckIntervalMs + 1000);
    QVERIFY(!watch.isRunning());
    QCOMPARE(ended.first().first().toString(), QStringLiteral("l'interfaccia %1 non c'è più").arg(bus));
    QCOMPARE(watch.report().events.last().what, ended.first().first().toString());
}

void TestLiveWatch::unknownInterface()
{
    LiveWatch watch(plan(), m_english);
    QVERIFY(!watch.start(QStringLiteral("no-such-plugin"), QStringLiteral("can0")).isEmpty());
    QVERIFY(!watch.isRunning());
}

// vcan0 of the kernel, where the machine has it (modprobe vcan; ip link add vcan0 type vcan).
void TestLiveWatch::kernelVirtualBus()
{
    bool found = false;
    for (const QCanBusDeviceInfo &device : QCanBus::instance()->availableDevices(QStringLiteral("socketcan")))
        found = found || device.name() == u"vcan0";
    if (!found)
        QSKIP("no vcan0 on this machine");
    LiveWatch watch(plan(), m_english);
    QCOMPARE(watch.start(QStringLiteral("socketcan"), QStringLiteral("vcan0")), QString());
    const std::unique_ptr<QCanBusDevice> sender =
        connectedDevice(QStringLiteral("socketcan"), QStringLiteral("vcan0"));
    QVERIFY(sender);
    sendPlannedFrames(*sender);
    watch.stop();
    const WatchReport report = watch.report();
    QCOMPARE(report.lines.at(0).state, WatchReport::State::Late);
    QCOMPARE(report.lines.at(1).state, WatchReport::State::AsPlanned);
    QCOMPARE(report.lines.at(2).state, WatchReport::State::Missing);
}

#include "TestEntry.h"
QTEST_MAIN(TestLiveWatch)
#include "tst_livewatch.moc"
