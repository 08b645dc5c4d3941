/*
 * Plays Modbus traffic with chosen faults in virtual time, feeds it to the analysis and checks the
 * report that comes out. init writes a configuration folder, plan reads it, playLine turns a
 * Faults value into timed blocks, and listen passes them through a LineListener. The capture tests
 * go by way of a file instead and expect the live report again, or counted errors for lines that
 * cannot be read. The rows written by init and the requests made by playLine must agree in slave,
 * address and quantity, or the requests would match no row.
 */
#include "CaptureMonitor.h"
#include "CaptureWriter.h"
#include "ConfigurationFixture.h"
#include "LanguageTable.h"
#include "LineListener.h"
#include "ModbusCrc.h"

#include <QTemporaryDir>
#include <QtTest>

// The analysis against a configuration, on a line played as the converter polls it: three cyclic
// rows of 100 ms (slaves 1, 2, 3), one row that is read on CAN demand only, one COB Setting row.
class TestLineAnalysis : public QObject {
    Q_OBJECT
private slots:
    void init();
    void findings_data();
    void findings();
    void captureReadBackGivesTheSameReport();
    void captureLinesThatCannotBeReadAreCounted();

private:
    TrialPlan plan() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    LanguageTable m_language;
};

// How the played converter and its slaves misbehave.
struct Faults {
    // Zero switches a fault off, since rows, slaves and answers are counted from 1. The tests fill
    // the struct by position, so a new field in the middle would shift the values in the table.
    int skippedRow = 0;      // never polled
    int slowRow = 0;         // polled every other time it is due
    int unknownEvery = 0;    // a request no row holds after every n-th request
    int exceptionSlave = 0;  // answers exception 02
    int silentSlave = 0;     // never answers
    int lateSlave = 0;       // answers after the time-out
    int damagedAnswerAt = 0; // the n-th answer is damaged in the middle
};

// Lets a Faults value be a column of the test data, which addColumn and QFETCH handle through Qt's
// meta-type system.
Q_DECLARE_METATYPE(Faults)

namespace {

constexpr int Baud = 115200;
constexpr double CharacterUs = 11 * 1e6 / Baud;
constexpr int CycTimeMs = 100;
constexpr int TimeoutMs = 50;
constexpr int DelayMs = 5;
// Must exceed the time-out: in the silent slave case the last block is a request, and it counts as
// unanswered only after the listener has heard enough silence behind it.
constexpr qint64 StopAfterUs = (TimeoutMs + 10) * 1000;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int value : values)
        out += char(value);
    return out;
}

QByteArray withCrc(const QByteArray &body)
{
    const quint16 crc = ModbusCrc::of(body);
    return body + char(crc & 0xFF) + char(crc >> 8);
}

QByteArray readRequest(int slave, int address, int count)
{
    return withCrc(bytes({char(slave), 3, char(address >> 8), char(address), char(count >> 8), char(count)}));
}

struct Block {
    // The moment the last byte has passed, not the first: playLine adds the sending time before it
    // stores the block.
    qint64 timeUs;
    QByteArray bytes;
};

// The converter's cyclic polling for durationMs as blocks on the line, one block per frame.
QList<Block> playLine(const Faults &faults, int durationMs)
{
    QList<Block> blocks;
    qint64 nowUs = 0;
    const auto put = [&](const QByteArray &bytes) {
        nowUs += qint64(bytes.size() * CharacterUs);
        blocks.append({nowUs, bytes});
    };
    qint64 due[4] = {0, 0, 0, 0};
    int polls[4] = {0, 0, 0, 0};
    int requests = 0;
    int answers = 0;
    while (nowUs < qint64(durationMs) * 1000) {
        for (int row = 1; row <= 3; ++row) {
            if (row == faults.skippedRow || due[row] > nowUs)
                continue;
            // Moved on before the slow row check, so a turn left out costs a whole cycle and the
            // row is polled about every 200 ms. Moved on after the check, the row would come up
            // again in the next pass.
            due[row] = nowUs + CycTimeMs * 1000;
            if (row == faults.slowRow && polls[row]++ % 2 == 1)
                continue;
            const int slave = row;
            put(readRequest(slave, 100 * row, 2));
            ++requests;
            if (slave == faults.silentSlave) {
                // The converter waits 50 ms in vain and then keeps its 5 ms delay. This turn does
                // not count as an answer.
                nowUs += (TimeoutMs + DelayMs) * 1000;
                continue;
            }
            nowUs += (slave == faults.lateSlave ? TimeoutMs + 10 : 3) * 1000;
            QByteArray answer = slave == faults.exceptionSlave
                                    ? withCrc(bytes({char(slave), char(0x83), 2}))
                                    : withCrc(bytes({char(slave), 3, 4, 0, char(row), 0, 7}));
            // The bit is flipped after the CRC was added, so the two no longer fit. Byte 3 is the
            // first data byte of a read answer, but the low CRC byte of a five-byte exception.
            if (++answers == faults.damagedAnswerAt)
                answer[3] = char(answer.at(3) ^ 0x40);
            put(answer);
            nowUs += DelayMs * 1000;
            // The foreign exchange uses slave 9 and address 4000, which no row has. It is left out
            // of requests and answers, so it does not shift the other counted faults.
            if (faults.unknownEvery > 0 && requests % faults.unknownEvery == 0) {
                put(readRequest(9, 4000, 1));
                nowUs += 3000;
                put(withCrc(bytes({9, 3, 2, 0, 1})));
                nowUs += DelayMs * 1000;
            }
        }
        // Time has to pass when no row is due, or the loop would never end. The 1 ms steps also
        // stretch the cycle a little: without faults, 28.9 ms of frames and pauses plus 72 steps
        // give 100.9 ms.
        nowUs += 1000;
    }
    return blocks;
}

MonitorReport listen(const TrialPlan &plan, const QList<Block> &blocks)
{
    LineListener listener(plan, plan.line);
    for (const Block &block : blocks)
        listener.feed(block.timeUs, block.bytes.constData(), block.bytes.size());
    // Listening stops just after the last time-out has run out.
    listener.finish(blocks.isEmpty() ? 0 : blocks.last().timeUs + StopAfterUs);
    return listener.report();
}

QStringList states(const MonitorReport &report)
{
    QStringList words;
    for (const MonitorReport::Line &line : report.lines)
        words.append(QString::fromLatin1(MonitorReport::stateWord(line.state)));
    return words;
}

} // namespace

// Qt Test calls this before each test function and each row of its data, so the cases do not share
// files; replacing m_dir deletes the previous folder.
void TestLineAnalysis::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_language.Fill_Default_Language();
    ConfigurationFixture fixture(m_dir->path());
    fixture.writeParGen(
        QStringLiteral("ModbusM_Baudrate=7;ModbusM_Parity=2;ModbusM_Time_Out=%1;ModbusM_Delay_Cyclic=%2")
            .arg(TimeoutMs)
            .arg(DelayMs));
    QStringList requests;
    for (int row = 1; row <= 3; ++row)
        requests.append(ConfigurationFixture::requestRow(
            QStringLiteral("COB=0x18%1;ID_Modbus=%1;Address_Word=%2;Type=2;Quantity=2;CycTime=%3")
                .arg(row)
                .arg(100 * row)
                .arg(CycTimeMs)));
    requests.append(
        ConfigurationFixture::requestRow(QStringLiteral("COB=0x190;ID_Modbus=4;Address_Word=1;CycTime=0")));
    fixture.writeRequests(requests);
    fixture.writeSettings({ConfigurationFixture::settingRow()});
}

TrialPlan TestLineAnalysis::plan() const
{
    return TrialPlan::fromFolder(m_dir->path(), m_language);
}

void TestLineAnalysis::findings_data()
{
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<bool>("asPlanned");
    QTest::addColumn<QStringList>("said"); // parts the summary must hold

    const QStringList planned{"as-planned", "as-planned", "as-planned", "not-cyclic", "not-cyclic"};
    // One row takes 0.76 ms for the 8-byte request, 3 ms until the answer, 0.86 ms for its 9 bytes
    // and 5 ms of delay, together 9.6 ms; three rows make the 29 ms heard.
    QTest::newRow("as planned") << Faults{} << planned << true
                                << QStringList{"the device polls 3 of 3 rows as planned",
                                               "shortest delay between requests 5 ms, configured 5 ms",
                                               // the idle line between cycles is not the cycle
                                               "heard cycle 29 ms, estimated 30 ms"};
    QTest::newRow("row never polled")
        << Faults{2, 0, 0, 0, 0, 0, 0}
        << QStringList{"as-planned", "missing", "as-planned", "not-cyclic", "not-cyclic"} << false
        << QStringList{"the device polls 2 of 3 rows as planned",
                       "row 2 (slave 2) is never polled — is the image loaded?"};
    // The period comes out slightly above 200 ms because playLine moves on in steps, so the
    // expected text stops after the first two digits.
    QTest::newRow("period twice too long")
        << Faults{0, 3, 0, 0, 0, 0, 0}
        << QStringList{"as-planned", "as-planned", "late", "not-cyclic", "not-cyclic"} << false
        << QStringList{"row 3 is polled every 20"};
    QTest::newRow("another master")
        << Faults{0, 0, 4, 0, 0, 0, 0} << planned << false
        << QStringList{"requests match no row — another master looks like it shares the line"};
    // The same foreign request as in the case before, but with row 2 missing: the summary is then
    // expected to name the configuration rather than a second master.
    QTest::newRow("another configuration")
        << Faults{2, 0, 4, 0, 0, 0, 0}
        << QStringList{"as-planned", "missing", "as-planned", "not-cyclic", "not-cyclic"} << false
        << QStringList{"requests match no row — the device looks like it runs another configuration"};
    QTest::newRow("exception") << Faults{0, 0, 0, 2, 0, 0, 0} << planned << false
                               << QStringList{"slave 2 answers exception 02 to row 2"};
    // 5000 ms at a little over 100 ms a cycle give 50 polls of the row.
    QTest::newRow("silent slave") << Faults{0, 0, 0, 0, 3, 0, 0} << planned << false
                                  << QStringList{"slave 3 left 50 of 50 requests of row 3 unanswered"};
    QTest::newRow("slow slave") << Faults{0, 0, 0, 0, 0, 1, 0} << planned << false
                                << QStringList{"slave 1 answered row 1 after the time-out 50 times"};
    // With three answers a pass, the seventh is that of slave 1 in the third pass. One lost answer
    // makes asPlanned false, while the row states, which tell of the polling, stay as planned.
    QTest::newRow("damaged answer") << Faults{0, 0, 0, 0, 0, 0, 7} << planned << false
                                    << QStringList{"slave 1 left 1 of 50 requests of row 1 unanswered",
                                                   "1 damaged stretches on the line"};
}

void TestLineAnalysis::findings()
{
    QFETCH(Faults, faults);
    QFETCH(QStringList, states);
    QFETCH(bool, asPlanned);
    QFETCH(QStringList, said);

    const MonitorReport report = listen(plan(), playLine(faults, 5000));
    // The fetched variable hides the function of the same name, hence the leading colons.
    QCOMPARE(::states(report), states);
    QCOMPARE(report.allAsPlanned(), asPlanned);
    const QString summary = report.summary(m_language);
    for (const QString &part : said)
        QVERIFY2(summary.contains(part), qPrintable(summary));
    // The foreign request is played many times, yet it is expected as a single entry.
    if (faults.unknownEvery == 0)
        QCOMPARE(report.unmatched.size(), 0);
    else
        QCOMPARE(report.unmatched.size(), 1);
}

// What a capture holds is read back at the desk into the report the live line gave.
void TestLineAnalysis::captureReadBackGivesTheSameReport()
{
    // Several faults at once: row 3 slow, a foreign request after every fourth, exceptions from
    // slave 2, and the fifth answer damaged, which is slave 2's exception in the second pass.
    const QList<Block> blocks = playLine(Faults{0, 3, 4, 2, 0, 0, 5}, 3000);
    const QString path = m_dir->filePath(QStringLiteral("line.mbcap"));
    {
        CaptureWriter writer;
        QCOMPARE(writer.open(path, plan().line), QString());
        for (const Block &block : blocks)
            QVERIFY(writer.write(block.timeUs, block.bytes.constData(), block.bytes.size()));
        // The same end time as in listen; with a different one the last request could be judged
        // differently in the two reports.
        writer.writeEnd(blocks.last().timeUs + StopAfterUs);
        QCOMPARE(writer.close(), QString());
    }
    CaptureWriter again;
    QVERIFY(!again.open(path, plan().line).isEmpty()); // an existing capture is never overwritten

    const MonitorReport live = listen(plan(), blocks);
    const CaptureMonitor::Result read = CaptureMonitor::analyse(path, plan());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.report.summary(m_language), live.summary(m_language));
    QCOMPARE(states(read.report), states(live));
    QCOMPARE(read.report.bytes, live.bytes);
    for (int i = 0; i < live.lines.size(); ++i) {
        QCOMPARE(read.report.lines.at(i).heard.requests, live.lines.at(i).heard.requests);
        QCOMPARE(read.report.lines.at(i).heard.answers, live.lines.at(i).heard.answers);
        QCOMPARE(read.report.lines.at(i).heard.values, live.lines.at(i).heard.values);
    }
}

void TestLineAnalysis::captureLinesThatCannotBeReadAreCounted()
{
    const QString path = m_dir->filePath(QStringLiteral("edited.mbcap"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#modbus-capture 1\n#line 115200 E 1\n" +
               CaptureWriter::blockLine(1000, readRequest(1, 100, 2).constData(), 8) +
               "not a line\n0.5 0G\n" + CaptureWriter::blockLine(4000, "\x01\x03\x04\x00\x01\x00\x07", 7));
    file.close();
    const CaptureMonitor::Result read = CaptureMonitor::analyse(path, plan());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.report.readErrorCount, 2);
    QCOMPARE(read.report.readErrors, (QStringList{"line 4: a time in seconds is expected",
                                                  "line 5: bytes in hexadecimal are expected"}));
    QCOMPARE(read.report.lines.at(0).heard.requests, 1);

    QVERIFY(!CaptureMonitor::analyse(m_dir->filePath(QStringLiteral("none.mbcap")), plan()).error.isEmpty());
}

#include "TestEntry.h"
QTEST_MAIN(TestLineAnalysis)
#include "tst_lineanalysis.moc"
