#include "CandumpReader.h"
#include "ConfigurationFixture.h"
#include "LanguageTable.h"
#include "ToolProcess.h"
#include "VirtualCanBus.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

// gatewright-bus watch on a virtual bus of its own, as a person uses it on a commissioning day:
// the disk fills while recording, and a log of two buses from another tool.
class TestGatewrightBusRecord : public QObject {
    Q_OBJECT
public:
    TestGatewrightBusRecord() { m_english.Fill_Default_Language(); }

private slots:
    void fullDiskStopsTheRecord();
    void logOfTwoBusesAndFlags();

private:
    LanguageTable m_english;
};

// A file size limit stands for the full disk: the recording stops at its first failed write with
// the system's reason, the log ends at a whole line, the watch goes on, and the exit code is the
// recording's own.
void TestGatewrightBusRecord::fullDiskStopsTheRecord()
{
#ifdef Q_OS_WIN
    QSKIP("limits the file size through /bin/sh ulimit");
#endif
    if (!QCanBus::instance()->plugins().contains(QStringLiteral("virtualcan")))
        QSKIP("Qt's virtualcan plugin is not installed");
    const VirtualCanBus bus;
    const std::unique_ptr<QCanBusDevice> sender(
        QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), bus.interfaceName()));
    QVERIFY(sender && sender->connectDevice());
    QTRY_COMPARE(sender->state(), QCanBusDevice::ConnectedState);
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
    const ConfigurationFixture config(dir.filePath(QStringLiteral("conf")));
    config.writeRequests({ConfigurationFixture::requestRow(QStringLiteral("CycTime=10;Mnemonic=Tank"))});
    const QString record = dir.filePath(QStringLiteral("field.log"));
    const QString command =
        QStringLiteral("trap '' XFSZ; ulimit -f 8; exec \"%1\" watch --plugin virtualcan '%2' "
                       "'%3' --seconds 3 --record '%4'")
            .arg(ToolProcess::path(QStringLiteral("gatewright-bus")), bus.interfaceName(), config.folder(),
                 record);
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    QVERIFY(tool.waitForStarted());
    // Frames every 10 ms for as long as the watch runs: far more log than the limit of 4 KiB.
    QElapsedTimer clock;
    clock.start();
    while (tool.state() == QProcess::Running && clock.elapsed() < 20000) {
        sender->writeFrame(QCanBusFrame(0x181, QByteArray::fromHex("0102030405060708")));
        QTest::qWait(10);
    }
    QTRY_COMPARE_WITH_TIMEOUT(tool.state(), QProcess::NotRunning, 20000);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 5);
    QCOMPARE(err.count(QStringLiteral("Cannot write")), 1);
    QVERIFY2(err.contains(QStringLiteral("the recording stopped: Cannot write ")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Unknown error")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("goes on without recording")), qPrintable(err));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpressionMatch counted = QRegularExpression(QStringLiteral(" frames (\\d+) ")).match(out);
    QVERIFY2(counted.hasMatch(), qPrintable(out));
    qint64 frames = 0;
    qint64 damaged = 0;
    QCOMPARE(CandumpReader::read(
                 record, m_english, [&](const CandumpLine &) { ++frames; },
                 [&](qint64, const QString &) { ++damaged; }),
             QString());
    QCOMPARE(damaged, 0);
    // The watch went on after the recording stopped: it counted more frames than the log holds.
    QVERIFY2(frames > 10 && counted.captured(1).toLongLong() > frames + 10,
             qPrintable(QStringLiteral("%1 recorded, %2 counted").arg(frames).arg(counted.captured(1))));
    QFile log(record);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().endsWith('\n'));
}

// A log from another tool: direction flags, the same identifier on two buses, a Mnemonic with a
// line break. can0 is analysed alone, can1 named with its count, every row on one line.
void TestGatewrightBusRecord::logOfTwoBusesAndFlags()
{
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
    const ConfigurationFixture config(dir.filePath(QStringLiteral("conf")));
    config.writeRequests({ConfigurationFixture::requestRow(QStringLiteral("CycTime=100;Mnemonic=TANKLEVEL"))
                              .replace(QStringLiteral("TANKLEVEL"), QStringLiteral("Tank&#10;level"))});
    QByteArray log;
    for (int i = 0; i < 20; ++i) {
        const QByteArray at = QStringLiteral("(%1.%2) ")
                                  .arg(1700000000 + i / 10)
                                  .arg(i % 10 * 100000, 6, 10, QLatin1Char('0'))
                                  .toLatin1();
        log += at + "can0 181#0011 R\n" + at + "can1 181#0022 T\n";
    }
    config.writeFile(QStringLiteral("two.log"), log);
    const ToolProcess::Run run =
        ToolProcess::run(QStringLiteral("gatewright-bus"),
                         {"watch", "--log", config.filePath(QStringLiteral("two.log")), config.folder()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QStringLiteral("as-planned frames 20 period 100.0")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("\"Tank\\nlevel\"")), qPrintable(run.out));
    QCOMPARE(run.out.count(u'\n'), 2); // one row, the summary
    QVERIFY2(run.err.contains(QStringLiteral("left out can1 (20 frames)")), qPrintable(run.err));

    const ToolProcess::Run second = ToolProcess::run(
        QStringLiteral("gatewright-bus"), {"watch", "--log", config.filePath(QStringLiteral("two.log")),
                                           "--interface", "can1", config.folder()});
    const ToolProcess::Run json = ToolProcess::run(
        QStringLiteral("gatewright-bus"),
        {"watch", "--log", config.filePath(QStringLiteral("two.log")), config.folder(), "--json"});
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root.value("interface").toString(), QStringLiteral("can0"));
    QCOMPARE(root.value("framesLeftOut").toInt(), 20);
    QCOMPARE(root.value("identifiers").toArray().first().toObject().value("count").toInt(), 20);
    QVERIFY2(second.out.contains(
                 QStringLiteral("frames 20 period 100.0 (100.0..100.0) ms planned 100 ms sent 20")),
             qPrintable(second.out));
}

#include "TestEntry.h"
QTEST_MAIN(TestGatewrightBusRecord)
#include "tst_gatewrightbusrecord.moc"
