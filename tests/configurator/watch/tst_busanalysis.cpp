#include "BusAnalysis.h"
#include "BusLoadHistory.h"
#include "CobRequestTable.h"
#include "ConfigurationData.h"
#include "LanguageTable.h"
#include "LogWatch.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>

namespace {

// The same second, 1700000000, starts the logs written below, so stamps from both ways in are
// comparable.
constexpr qint64 base = Q_INT64_C(1700000000000000); // a realistic time stamp, in microseconds
constexpr qint64 ms = 1000;

PlannedFrame planned(PlannedFrame::Source source, int row, quint32 cob, bool extended, qint64 periodMs)
{
    PlannedFrame frame;
    frame.source = source;
    frame.row = row;
    frame.cob = cob;
    frame.extended = extended;
    frame.periodMs = periodMs;
    frame.mnemonic = QStringLiteral("row %1").arg(row);
    return frame;
}

// The tests address report lines by this order: 0 is the heartbeat, 1 the cyclic request, 2 the
// setting. The setting's period of 0 makes it NotCyclic, so it stays out of the count of planned
// frames. The bit rate is what the load figures in busLoad() are worked out from.
WatchPlan threeFramePlan()
{
    WatchPlan plan;
    plan.bitRate = 125000;
    plan.frames = {planned(PlannedFrame::Source::Heartbeat, 0, 0x101, false, 1000),
                   planned(PlannedFrame::Source::Request, 1, 0x181, false, 100),
                   planned(PlannedFrame::Source::Setting, 1, 0x201, false, 0)};
    return plan;
}

// The extended flag is set by hand because a small identifier such as 0x181 is valid in both
// formats and its value alone does not tell which is meant.
QCanBusFrame frameAt(quint32 id, qint64 timeUs, int bytes = 8, bool extended = false)
{
    QCanBusFrame frame(id, QByteArray(bytes, '\x11'));
    frame.setExtendedFrameFormat(extended);
    frame.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(timeUs));
    return frame;
}

// 'count' lines of 0x181 every 100 ms.
QString writeRegularLog(const QTemporaryDir &dir, qint64 count)
{
    const QString path = dir.filePath(QStringLiteral("long.log"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Ten lines make a second: i = 13 gives 1700000001 and 3 * 100000, padded to six digits, so
    // "1700000001.300000". Without the padding i = 0 would write a fraction of one digit.
    for (qint64 i = 0; i < count; ++i)
        file.write(QStringLiteral("(%1.%2) can0 181#0102\n")
                       .arg(1700000000 + i / 10)
                       .arg(i % 10 * 100000, 6, 10, QLatin1Char('0'))
                       .toLatin1());
    return path;
}

// A log of the given lines, each "MS IFACE FRAME": the time in milliseconds after 'base'.
QString writeLog(const QTemporaryDir &dir, const QStringList &lines)
{
    const QString path = dir.filePath(QStringLiteral("case.log"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ');
        const qint64 us = base + parts.at(0).toLongLong() * ms;
        file.write(QStringLiteral("(%1.%2) %3\n")
                       .arg(us / 1000000)
                       .arg(us % 1000000, 6, 10, QLatin1Char('0'))
                       .arg(parts.mid(1).join(u' '))
                       .toLatin1());
    }
    return path;
}

// 0x181 every 'stepMs' from 'fromMs' to 'toMs' on 'iface', with 'frame' after the identifier.
QStringList series(int fromMs, int toMs, int stepMs, const QString &iface = QStringLiteral("can0"),
                   const QString &frame = QStringLiteral("181#0102"))
{
    QStringList lines;
    for (int at = fromMs; at <= toMs; at += stepMs)
        lines << QStringLiteral("%1 %2 %3").arg(at).arg(iface, frame);
    return lines;
}

} // namespace

// Lets QVariant carry the state, which the test data column and QFETCH depend on.
Q_DECLARE_METATYPE(WatchReport::State)

class TestBusAnalysis : public QObject {
    Q_OBJECT
public:
    TestBusAnalysis() { m_english.Fill_Default_Language(); }

private slots:
    void cyclicState_data();
    void cyclicState();
    void logAgainstConfiguration();
    void logProgressAndCancel_data();
    void logProgressAndCancel();
    void planFromConfiguration();
    void busLoad();
    void logCasesByHand_data();
    void logCasesByHand();
    void recentPast_data();
    void recentPast();
    void notStartedJudgesNothing();

private:
    LanguageTable m_english;
};

// The 0x181 row plans a frame every 100 ms; the watch starts at 0 ms.
void TestBusAnalysis::cyclicState_data()
{
    QTest::addColumn<QList<int>>("framesMs");
    QTest::addColumn<int>("nowMs");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<WatchReport::State>("state");

    using S = WatchReport::State;
    const QList<int> regular{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    QTest::newRow("every 100 ms") << regular << 1000 << true << S::AsPlanned;
    QTest::newRow("gap of 149 ms") << QList<int>{0, 100, 249, 349} << 349 << true << S::AsPlanned;
    QTest::newRow("gap of 151 ms") << QList<int>{0, 100, 251, 351} << 351 << true << S::Late;
    QTest::newRow("late once, then regular again")
        << QList<int>{0, 200, 300, 400, 500} << 500 << true << S::Late;
    // The wait for the first frame is the device starting, not a late frame.
    QTest::newRow("first frame after 160 ms") << QList<int>{160, 260, 360} << 360 << true << S::AsPlanned;
    QTest::newRow("silent for 200 ms now") << QList<int>{0, 100} << 300 << false << S::Late;
    QTest::newRow("silent for 301 ms now") << QList<int>{0, 100} << 401 << false << S::Missing;
    QTest::newRow("never seen, watch just begun") << QList<int>{} << 100 << false << S::Waiting;
    QTest::newRow("never seen, 2 periods") << QList<int>{} << 200 << false << S::Late;
    QTest::newRow("never seen, 4 periods") << QList<int>{} << 400 << false << S::Missing;
    QTest::newRow("never seen, watch ended") << QList<int>{} << 50 << true << S::Missing;
}

void TestBusAnalysis::cyclicState()
{
    QFETCH(QList<int>, framesMs);
    QFETCH(int, nowMs);
    QFETCH(bool, ended);
    QFETCH(WatchReport::State, state);
    BusAnalysis analysis(threeFramePlan(), m_english);
    analysis.start(base);
    for (const int at : framesMs)
        analysis.add(frameAt(0x181, base + at * ms));
    const WatchReport report = analysis.report(base + nowMs * ms, ended);
    const WatchReport::Line &line = report.lines.at(1);
    QCOMPARE(line.state, state);
    QCOMPARE(line.seen.count(), qint64(framesMs.size()));
    QCOMPARE(report.lines.at(2).state, WatchReport::State::NotCyclic);
    QCOMPARE(report.allCyclicAsPlanned(), false); // the heartbeat is never sent here
}

// A recorded log: heartbeat, the cyclic request with one gap, an identifier nobody configured,
// 0x181 as a 29-bit frame, a damaged line, and the bus going error passive and off.
void TestBusAnalysis::logAgainstConfiguration()
{
    QStringList lines;
    for (int i = 0; i <= 20; ++i) {
        const QString at =
            QStringLiteral("(%1.%2)").arg(1700000000 + i / 10).arg(i % 10 * 100000, 6, 10, QLatin1Char('0'));
        if (i % 10 == 0)
            lines << at + QStringLiteral(" can0 101#05");
        if (i != 7 && i != 8)
            lines << at + QStringLiteral(" can0 181#0102030405060708");
        if (i % 5 == 0)
            lines << at + QStringLiteral(" can0 3A0#FF");
    }
    lines << QStringLiteral("(1700000001.050000) can0 00000181#01");
    lines.insert(5, QStringLiteral("(1700000000.2 can0 181#01"));
    lines << QStringLiteral("(1700000001.500000) can0 20000004#0020000000000000");
    lines << QStringLiteral("(1700000001.600000) can0 20000040#0000000000000000");

    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("field.log"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toLatin1());
    file.close();

    const LogWatch::Result result = LogWatch::analyse(path, threeFramePlan(), m_english);
    QCOMPARE(result.error, QString());
    const WatchReport &report = result.report;
    QCOMPARE(report.readErrorCount, 1);
    QVERIFY2(report.readErrors.first().startsWith(QStringLiteral("line 6: ")),
             qPrintable(report.readErrors.first()));

    QCOMPARE(report.lines.at(0).state, WatchReport::State::AsPlanned);
    QCOMPARE(report.lines.at(0).seen.count(), 3);
    QCOMPARE(report.lines.at(0).seen.meanPeriodMs(), 1000.0);
    QCOMPARE(report.lines.at(1).state, WatchReport::State::Late); // 600 ms to 900 ms
    QCOMPARE(report.lines.at(1).seen.longestPeriodMs(), 300.0);
    QCOMPARE(report.lines.at(1).seen.shortestPeriodMs(), 100.0);
    QCOMPARE(report.lines.at(1).otherFormatCount, 1);
    QCOMPARE(report.lines.at(2).seen.count(), 0);

    QCOMPARE(report.unknown.size(), 2);
    QCOMPARE(report.unknown.at(0).id, 0x3A0u);
    QCOMPARE(report.unknown.at(0).seen.count(), 5);
    QCOMPARE(report.unknown.at(0).configuredLine, -1);
    QCOMPARE(report.unknown.at(1).extended, true);
    QCOMPARE(report.unknown.at(1).configuredLine, 1);

    QCOMPARE(report.errorFrames, 2);
    QCOMPARE(report.errorPassiveCount, 1);
    QCOMPARE(report.busOffCount, 1);
    // The 29-bit frame put at the end goes back in time: noted with its line, before the bus states.
    QCOMPARE(report.events.size(), 3);
    QCOMPARE(report.events.at(0).kind, WatchReport::Event::Kind::ClockBack);
    QVERIFY2(report.events.at(0).what.contains(QStringLiteral("(line 29)")),
             qPrintable(report.events.at(0).what));
    QCOMPARE(report.events.at(2).what, QStringLiteral("bus off"));
    QCOMPARE(report.events.at(2).timeUs, Q_INT64_C(1700000001600000));
    QCOMPARE(report.errorFrameEvents.size(), 2);
    QCOMPARE(report.busState, WatchReport::BusState::Off);

    LanguageTable language;
    language.Fill_Default_Language();
    const QString summary = report.summary(language);
    QVERIFY2(summary.startsWith(
                 QStringLiteral("1 of 2 frames as planned; 0x181 late; heartbeat every 1000 ms; bus load ")),
             qPrintable(summary));
    QVERIFY2(summary.endsWith(QStringLiteral("; 2 identifiers not configured; 2 error frames")),
             qPrintable(summary));
}

// Rows are watched by their COB-ID and CAN Type as the editors hold them; a row whose COB-ID is no
// identifier of its format cannot be watched and is named.
// A long log reports its bytes read as it goes; a cancel set from another thread (here from the
// progress report) ends the reading before the next line and the report covers what was read.
void TestBusAnalysis::logProgressAndCancel_data()
{
    QTest::addColumn<int>("cancelAtReport"); // 0: never
    QTest::newRow("to the end") << 0;
    QTest::newRow("cancelled at the third report") << 3;
}

void TestBusAnalysis::logProgressAndCancel()
{
    QFETCH(int, cancelAtReport);
    constexpr qint64 lines = 10 * CandumpReader::Control::ProgressLines;
    const QTemporaryDir dir;
    const QString path = writeRegularLog(dir, lines);
    QVERIFY(!path.isEmpty());
    const qint64 size = QFileInfo(path).size();

    std::atomic<bool> cancel{false};
    QList<qint64> reported;
    qint64 reportedTotal = 0;
    CandumpReader::Control control;
    control.cancel = &cancel;
    control.progress = [&](qint64 bytesRead, qint64 bytesTotal) {
        reportedTotal = bytesTotal;
        reported.append(bytesRead);
        if (reported.size() == cancelAtReport)
            cancel = true;
    };
    const LogWatch::Result result = LogWatch::analyse(path, threeFramePlan(), m_english, control);
    QCOMPARE(result.error, QString());
    QCOMPARE(reportedTotal, size);
    QVERIFY2(std::is_sorted(reported.cbegin(), reported.cend()), "the progress went back");
    QVERIFY(reported.last() > reported.first());
    if (cancelAtReport == 0) {
        QVERIFY(!result.stopped);
        QCOMPARE(result.frames, lines);
        QVERIFY(reported.size() >= 10);
        QCOMPARE(reported.last(), size);
    } else {
        QVERIFY(result.stopped);
        QCOMPARE(reported.size(), cancelAtReport + 1); // and once where the reading stopped
        QCOMPARE(result.frames, (cancelAtReport - 1) * CandumpReader::Control::ProgressLines);
        QVERIFY(reported.last() < size);
    }
    QCOMPARE(result.report.lines.at(1).seen.count(), result.frames);
}

void TestBusAnalysis::planFromConfiguration()
{
    ConfigurationData data;
    // The heartbeat's identifier 0x1FFFF needs more than 11 bits and is valid only because the
    // type is 1, the extended format. Baud index 6 has to come out as 250000 bit/s.
    data.parGen.CAN_EN_HB = true;
    data.parGen.CAN_COB_HB = QStringLiteral("0x1FFFF");
    data.parGen.CAN_COB_Type_HB = 1;
    data.parGen.CAN_COB_Time = QStringLiteral("500");
    data.parGen.CAN_Baud = 6;
    const QString a = CobRequestTable::standardCan();
    const QString b = CobRequestTable::extendedCan();
    // Identifiers are accepted with "0x" and with "$". The ninth column is the period, where 0
    // means not cyclic. 0x800 is one above 0x7FF, the largest standard identifier, so the third
    // row cannot be watched.
    data.requests = {{"0x181", a, "1", "0", "Holding Register", "2", "N", "1", "100", "0", "Temperature"},
                     {"$18FF0001", b, "1", "0", "Holding Register", "2", "N", "1", "0", "0", "Idle"},
                     {"0x800", a, "1", "0", "Holding Register", "2", "N", "1", "100", "0", "Too big"}};
    data.settings = {{"0x201", a, "2", "10", "Coil Status", "8", "Valves"}};
    const WatchPlan plan = WatchPlan::fromConfiguration(data);

    QCOMPARE(plan.bitRate, 250000u);
    // The heartbeat, two of the three requests and the setting, in that order. The rejected
    // request takes no place among the frames and appears only in unwatchedRows, by file and row.
    QCOMPARE(plan.frames.size(), 4);
    QCOMPARE(plan.frames.at(0).source, PlannedFrame::Source::Heartbeat);
    QCOMPARE(plan.frames.at(0).cob, 0x1FFFFu);
    QVERIFY(plan.frames.at(0).extended);
    QCOMPARE(plan.frames.at(0).periodMs, 500);
    QCOMPARE(plan.frames.at(1).mnemonic, QStringLiteral("Temperature"));
    QCOMPARE(plan.frames.at(1).periodMs, 100);
    QCOMPARE(plan.frames.at(2).cob, 0x18FF0001u);
    QVERIFY(!plan.frames.at(2).isCyclic());
    QCOMPARE(plan.frames.at(3).source, PlannedFrame::Source::Setting);
    QCOMPARE(plan.frames.at(3).settingQuantity, 8);
    QCOMPARE(plan.frames.at(3).slave, 2);
    QCOMPARE(plan.unwatchedRows, QStringList{QStringLiteral("COB_Request.xml row 3")});
    QVERIFY(plan.estimatedLoadPercent > 0);
}

// 100 standard frames of 8 bytes a second at 125 kbit/s: 135 bit times each, 10.8 %. A day of
// traffic keeps the history within its bound.
void TestBusAnalysis::busLoad()
{
    BusAnalysis analysis(threeFramePlan(), m_english);
    analysis.start(base);
    for (int i = 0; i < 1000; ++i)
        analysis.add(frameAt(0x3A0, base + i * 10 * ms));
    analysis.add(frameAt(0x3A1, base + 2000 * ms)); // out of order: the recent load keeps its seconds
    const WatchReport report = analysis.report(base + 10000 * ms);
    QVERIFY2(qAbs(report.loadPercent - 10.8) < 0.01, qPrintable(QString::number(report.loadPercent)));
    QCOMPARE(report.loadHistory.size(), 10);
    QVERIFY(qAbs(report.loadHistory.at(3).y() - 10.8) < 0.01);

    BusLoadHistory history;
    history.start(0);
    const qint64 day = Q_INT64_C(86400000000);
    for (qint64 t = 0; t < day; t += 1000 * ms)
        history.add(t, 135);
    const QList<QPointF> points = history.points(day, 125000);
    QVERIFY(points.size() <= BusLoadHistory::MaxPoints);
    QVERIFY(points.size() > BusLoadHistory::MaxPoints / 2);
    QVERIFY(qAbs(points.at(10).y() - 0.108) < 0.001);

    // A log that ends 17 us into a new second: that sliver is not drawn as a load far above the
    // real one (2.16 % here).
    BusLoadHistory steady;
    steady.start(0);
    for (qint64 t = 0; t <= 20000 * ms; t += 50 * ms)
        steady.add(t + (t == 20000 * ms ? 17 : 0), 135);
    const QList<QPointF> drawn = steady.points(20000 * ms + 17, 125000);
    QCOMPARE(drawn.size(), 20);
    for (const QPointF &point : drawn)
        QVERIFY2(point.y() < 2.5, qPrintable(QString::number(point.y())));
}

// Logs of a commissioning day against the 0x181 row (100 ms), with the figures worked out by hand.
void TestBusAnalysis::logCasesByHand_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<WatchReport::State>("state");
    QTest::addColumn<int>("frames");    // 0x181 frames counted as the frame
    QTest::addColumn<double>("meanMs"); // 0: no period
    QTest::addColumn<int>("remote");
    QTest::addColumn<int>("leftOut"); // frames of other interfaces

    using S = WatchReport::State;
    // The log starts with another node's traffic; the device sends from 5 s on, every 100 ms.
    QStringList lateStart{QStringLiteral("0 can0 3A0#01")};
    lateStart << series(5000, 9000, 100);
    QTest::newRow("device started late") << lateStart << QString() << S::AsPlanned << 41 << 100.0 << 0 << 0;
    QTest::newRow("every 10 ms against 100 ms")
        << series(0, 2000, 10) << QString() << S::TooOften << 201 << 10.0 << 0 << 0;
    QTest::newRow("every 60 ms is not too often")
        << series(0, 1200, 60) << QString() << S::AsPlanned << 21 << 60.0 << 0 << 0;
    QTest::newRow("remote requests only")
        << series(0, 1000, 100, QStringLiteral("can0"), QStringLiteral("181#R")) << QString() << S::Missing
        << 0 << 0.0 << 11 << 0;
    // python-can and asc2log write the direction after the frame.
    QTest::newRow("direction flags") << series(0, 1000, 100, QStringLiteral("can0"),
                                               QStringLiteral("181#0000 R"))
                                     << QString() << S::AsPlanned << 11 << 100.0 << 0 << 0;
    // The same identifier on two buses, 40 frames at 50 ms together, 100 ms each.
    QStringList twoBuses = series(0, 1950, 100);
    twoBuses << series(50, 1950, 100, QStringLiteral("can1"));
    std::sort(twoBuses.begin(), twoBuses.end(), [](const QString &a, const QString &b) {
        return a.section(u' ', 0, 0).toInt() < b.section(u' ', 0, 0).toInt();
    });
    QTest::newRow("two buses, the first") << twoBuses << QString() << S::AsPlanned << 20 << 100.0 << 0 << 20;
    QTest::newRow("two buses, can1 chosen")
        << twoBuses << QStringLiteral("can1") << S::AsPlanned << 20 << 100.0 << 0 << 20;
    // CAN FD frames on the configured identifier are another frame than the classic one.
    QTest::newRow("CAN FD only") << series(0, 1000, 100, QStringLiteral("can0"), QStringLiteral("181##100"))
                                 << QString() << S::Missing << 0 << 0.0 << 0 << 0;
    // The clock set back by 10 s in the middle: no negative period, the periods go on.
    QStringList clockBack = series(0, 1000, 100);
    for (const QString &line : series(0, 1000, 100))
        clockBack << QStringLiteral("%1 %2")
                         .arg(line.section(u' ', 0, 0).toInt() - 10000)
                         .arg(line.section(u' ', 1));
    QTest::newRow("clock set back") << clockBack << QString() << S::AsPlanned << 22 << 100.0 << 0 << 0;
}

void TestBusAnalysis::logCasesByHand()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, interfaceName);
    QFETCH(WatchReport::State, state);
    QFETCH(int, frames);
    QFETCH(double, meanMs);
    QFETCH(int, remote);
    QFETCH(int, leftOut);
    const QTemporaryDir dir;
    const LogWatch::Result result =
        LogWatch::analyse(writeLog(dir, lines), threeFramePlan(), m_english, {}, interfaceName);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.report.readErrorCount, 0);
    const WatchReport::Line &line = result.report.lines.at(1);
    QCOMPARE(line.state, state);
    QCOMPARE(line.seen.count(), qint64(frames));
    QCOMPARE(line.seen.meanPeriodMs(), meanMs);
    QVERIFY(line.seen.shortestPeriodMs() >= 0);
    QCOMPARE(line.remoteCount, qint64(remote));
    QCOMPARE(result.framesLeftOut(), qint64(leftOut));
    if (!interfaceName.isEmpty())
        QCOMPARE(result.interfaceName, interfaceName);
    else
        QCOMPARE(result.interfaceName, QStringLiteral("can0"));
}

// A live watch judges the last 10 periods (at least 5 s): a frame late once and on time since is
// as planned again once that has passed, with its late count kept.
void TestBusAnalysis::recentPast_data()
{
    QTest::addColumn<int>("lateAtMs"); // a gap of 400 ms ending here, regular 100 ms before and after
    QTest::addColumn<int>("nowMs");
    QTest::addColumn<WatchReport::State>("state");
    using S = WatchReport::State;
    QTest::newRow("late 1 s ago") << 2000 << 3000 << S::Late;
    QTest::newRow("late 4.9 s ago") << 2000 << 6900 << S::Late;
    QTest::newRow("late 5.1 s ago") << 2000 << 7100 << S::AsPlanned;
    QTest::newRow("late 20 s ago") << 2000 << 22000 << S::AsPlanned;
}

void TestBusAnalysis::recentPast()
{
    QFETCH(int, lateAtMs);
    QFETCH(int, nowMs);
    QFETCH(WatchReport::State, state);
    BusAnalysis analysis(threeFramePlan(), m_english);
    analysis.start(base);
    for (int at = 0; at <= lateAtMs - 400; at += 100)
        analysis.add(frameAt(0x181, base + at * ms));
    for (int at = lateAtMs; at <= nowMs; at += 100)
        analysis.add(frameAt(0x181, base + at * ms));
    const WatchReport live = analysis.report(base + nowMs * ms);
    const WatchReport::Line &line = live.lines.at(1);
    QCOMPARE(line.state, state);
    QCOMPARE(line.seen.lateGaps(), 1);
    // The whole run, once ended, still tells of the late frame.
    QCOMPARE(analysis.report(base + nowMs * ms, true).lines.at(1).state, WatchReport::State::Late);
}

// Before Start nothing is judged: no row is missing and the summary says why.
void TestBusAnalysis::notStartedJudgesNothing()
{
    const WatchReport report = BusAnalysis(threeFramePlan(), m_english).report(base + 10000 * ms);
    for (const WatchReport::Line &line : report.lines)
        QCOMPARE(line.state, WatchReport::State::NotStarted);
    LanguageTable language;
    language.Fill_Default_Language();
    QVERIFY2(report.summary(language).startsWith(QStringLiteral("not started")),
             qPrintable(report.summary(language)));
    QVERIFY(!report.allCyclicAsPlanned());
}

#include "TestEntry.h"
QTEST_MAIN(TestBusAnalysis)
#include "tst_busanalysis.moc"
