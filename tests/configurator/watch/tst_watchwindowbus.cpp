#include "BusAnalysis.h"
#include "ConfigurationFixture.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "ShellFixture.h"
#include "TFGatewrightFirmWare.h"
#include "TFWatch.h"
#include "VirtualCanBus.h"
#include "WatchTableModel.h"
#include "WatchWindowFixture.h"

#include <QCanBus>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The watch's own English words that must not reach an Italian window.
const QStringList watchEnglish = {QStringLiteral("line "),  QStringLiteral("expected"),
                                  QStringLiteral("Cannot"), QStringLiteral("interface"),
                                  QStringLiteral(" the "),  QStringLiteral("symbolic")};

QString englishIn(const QString &text)
{
    for (const QString &word : watchEnglish) {
        if (text.contains(word))
            return word;
    }
    return {};
}

QByteArray logLine(int tenths, const char *rest)
{
    return QStringLiteral("(%1.%2) ")
               .arg(1700000000 + tenths / 10)
               .arg(tenths % 10 * 100000, 6, 10, QLatin1Char('0'))
               .toLatin1() +
           rest + '\n';
}

} // namespace

// The watch window with the bus's state, a log of two interfaces, replay and sending on a virtual
// bus of this test program's own.
class TestWatchWindowBus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void colourChangeRepaintsTheRow();
    void notStartedBeforeStart();
    void busStateAndEventsShown();
    void logInterfacesOffered();
    void replayOnlyAfterConfirmation();
    void sendWarnsOfTheLength();
    void traceShowsFramesAsTheyCome();
    void italianWithoutEnglish();

private:
    // Starts the watch on this program's virtual bus and opens a listener on it.
    std::unique_ptr<QCanBusDevice> startOnOwnBus(TFWatch &watch);

    std::unique_ptr<WatchWindowFixture> fixture;
};

void TestWatchWindowBus::init()
{
    fixture = std::make_unique<WatchWindowFixture>();
    QVERIFY(fixture->isValid());
}

void TestWatchWindowBus::cleanup()
{
    fixture.reset();
}

std::unique_ptr<QCanBusDevice> TestWatchWindowBus::startOnOwnBus(TFWatch &watch)
{
    if (!QCanBus::instance()->plugins().contains(QStringLiteral("virtualcan")))
        return nullptr;
    const VirtualCanBus bus;
    std::unique_ptr<QCanBusDevice> listener(
        QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), bus.interfaceName()));
    if (!listener || !listener->connectDevice())
        return nullptr;
    QElapsedTimer connecting;
    connecting.start();
    while (listener->state() != QCanBusDevice::ConnectedState && connecting.elapsed() < 5000)
        QTest::qWait(10);
    auto *interfaces = watch.findChild<QComboBox *>("CB_Interface");
    interfaces->addItem(bus.interfaceName(), QStringList{QStringLiteral("virtualcan"), bus.interfaceName()});
    interfaces->setCurrentIndex(interfaces->count() - 1);
    watch.findChild<QPushButton *>("Btn_Start")->click();
    // The watch connects on its own time: a probe frame (0x7FF, nobody's) counted says it listens.
    const int configured = int(watch.model().report().lines.size());
    connecting.restart();
    while (watch.model().rowCount() == configured && connecting.elapsed() < 5000) {
        listener->writeFrame(QCanBusFrame(0x7FF, QByteArray()));
        QTest::qWait(50);
    }
    return listener;
}

// A row whose state (and so colour) changes while only its State text changes is repainted
// whole, not one cell of it.
void TestWatchWindowBus::colourChangeRepaintsTheRow()
{
    LanguageTable language;
    language.Fill_Default_Language();
    WatchTableModel model(language);
    WatchPlan plan;
    PlannedFrame frame;
    frame.cob = 0x181;
    frame.periodMs = 100;
    frame.row = 1;
    plan.frames = {frame};
    BusAnalysis analysis(plan, language);
    analysis.start(0);
    analysis.add(frameAt(0x181, 0));
    analysis.add(frameAt(0x181, 100000));
    model.setReport(analysis.report(150000));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setReport(analysis.report(500000)); // silent for 400 ms: missing
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().column(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().column(), WatchTableModel::ColumnCount - 1);
    QCOMPARE(model.index(0, WatchTableModel::Frames).data(Qt::BackgroundRole).value<QColor>(),
             WatchTableModel::stateColour(WatchReport::State::Missing));
}

void TestWatchWindowBus::notStartedBeforeStart()
{
    TFWatch &watch = fixture->openWatch();
    QTest::qWait(TFWatch::RefreshMs * 2);
    QCOMPARE(watch.model().index(0, WatchTableModel::State).data().toString(), QStringLiteral("not started"));
    QVERIFY(watch.model().index(0, 0).data(Qt::BackgroundRole).value<QColor>() !=
            WatchTableModel::stateColour(WatchReport::State::Missing));
    QVERIFY2(watch.findChild<QLabel *>("L_Summary")->text().startsWith(QStringLiteral("not started")),
             qPrintable(watch.findChild<QLabel *>("L_Summary")->text()));
}

// Bus off, error passive and error frames with their classes are in the window, with times.
void TestWatchWindowBus::busStateAndEventsShown()
{
    TFWatch &watch = fixture->openWatch();
    QByteArray log;
    for (int i = 0; i < 10; ++i)
        log += logLine(i, "can0 181#0102");
    log += logLine(5, "can0 20000024#0020000000000000"); // no acknowledgement, controller: passive
    log += logLine(9, "can0 20000040#0000000000000000"); // bus off
    fixture->writeFile("errors.log", log);
    FileDialog::scriptAnswers({fixture->path("errors.log")});
    click(&watch, "Btn_OpenLog");
    auto *busState = watch.findChild<QLabel *>("L_BusState");
    QTRY_COMPARE(busState->text(), QStringLiteral("Bus state: bus off"));
    auto *events = watch.findChild<QListWidget *>("LB_Events");
    QStringList texts;
    for (int i = 0; i < events->count(); ++i)
        texts << events->item(i)->text();
    const QString all = texts.join(u'|');
    QVERIFY2(all.contains(QStringLiteral("error frame: controller problem, no acknowledgement")),
             qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral(".500000  error passive")), qPrintable(all));
    QVERIFY2(texts.first().endsWith(QStringLiteral("bus off")) ||
                 texts.first().contains(QStringLiteral("bus off")),
             qPrintable(all));
}

// A log of two buses shows one, names the other, and offers both.
void TestWatchWindowBus::logInterfacesOffered()
{
    TFWatch &watch = fixture->openWatch();
    QByteArray log;
    for (int i = 0; i < 20; ++i) {
        log += logLine(i, "can0 181#0102");
        if (i < 5)
            log += logLine(i, "can1 181#0304");
    }
    fixture->writeFile("two.log", log);
    FileDialog::scriptAnswers({fixture->path("two.log")});
    click(&watch, "Btn_OpenLog");
    auto *chooser = watch.findChild<QComboBox *>("CB_LogInterface");
    QTRY_VERIFY(!chooser->isHidden());
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->currentData().toString(), QStringLiteral("can0"));
    QCOMPARE(watch.model().report().lines.at(0).seen.count(), 20);
    auto *status = watch.findChild<QLabel *>("L_Status");
    QVERIFY2(status->text().contains(QStringLiteral("can1 (5 frames)")), qPrintable(status->text()));

    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    QTRY_COMPARE(watch.model().report().lines.at(0).seen.count(), 5);
    QCOMPARE(watch.model().report().lines.at(0).seen.lastData(), QByteArray::fromHex("0304"));
}

// Replay sends nothing unless the question naming interface, frames and identifiers was answered
// Yes; Stop ends it at once.
void TestWatchWindowBus::replayOnlyAfterConfirmation()
{
    TFWatch &watch = fixture->openWatch();
    const std::unique_ptr<QCanBusDevice> listener = startOnOwnBus(watch);
    if (!listener)
        QSKIP("Qt's virtualcan plugin is not installed");
    QByteArray log;
    for (int i = 0; i < 300; ++i)
        log += logLine(i, i % 2 ? "can0 182#00" : "can0 181#0102");
    fixture->writeFile("field.log", log);
    auto *speed = watch.findChild<QComboBox *>("CB_ReplaySpeed");
    speed->setCurrentIndex(0); // the log's own timing: 30 s

    FileDialog::scriptAnswers({fixture->path("field.log")});
    MessageBox::scriptAnswers({false});
    click(&watch, "Btn_Replay");
    const QString question = MessageBox::shownTexts().last();
    QVERIFY2(question.startsWith(QStringLiteral("Replay 300 frames of can0")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("onto tcp://127.0.0.1:")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("Identifiers: 0x181, 0x182")), qPrintable(question));
    QTest::qWait(300);
    QCOMPARE(listener->framesAvailable(), 0);

    FileDialog::scriptAnswers({fixture->path("field.log")});
    MessageBox::scriptAnswers({true});
    click(&watch, "Btn_Replay");
    QTRY_VERIFY(listener->framesAvailable() >= 3);
    click(&watch, "Btn_Stop");
    QVERIFY(watch.findChild<QPushButton *>("Btn_Replay")->isEnabled());
    QTest::qWait(200);
    const qint64 atStop = listener->framesAvailable();
    QTest::qWait(500);
    QCOMPARE(listener->framesAvailable(), atStop);
    QVERIFY(atStop < 300);
    const QCanBusFrame first = listener->readFrame();
    QCOMPARE(first.frameId(), 0x181u);
    // The watch counted what it sent.
    QTRY_VERIFY(watch.model().report().lines.at(0).sentCount > 0);
    click(&watch, "Btn_Stop");
}

// Three bytes offered for a row of one register: the question says so before it asks.
void TestWatchWindowBus::sendWarnsOfTheLength()
{
    TFWatch &watch = fixture->openWatch();
    const std::unique_ptr<QCanBusDevice> listener = startOnOwnBus(watch);
    if (!listener)
        QSKIP("Qt's virtualcan plugin is not installed");
    watch.findChild<QTableView *>("TV_Watch")->setCurrentIndex(watch.model().index(1, 0));
    watch.findChild<QLineEdit *>("E_Send_Data")->setText(QStringLiteral("01 02 03"));
    MessageBox::scriptAnswers({false});
    click(&watch, "Btn_Send");
    const QString question = MessageBox::shownTexts().last();
    QVERIFY2(question.startsWith(
                 QStringLiteral("The row's N\u00B0 Register 1 takes 2 data bytes, but 3 are typed.")),
             qPrintable(question));
    QVERIFY(question.contains(QStringLiteral("Send the frame 0x201")));
    click(&watch, "Btn_Stop");
}

// The trace shows each frame with the row's name, through its filter, and stands still while paused.
void TestWatchWindowBus::traceShowsFramesAsTheyCome()
{
    TFWatch &watch = fixture->openWatch();
    const std::unique_ptr<QCanBusDevice> listener = startOnOwnBus(watch);
    if (!listener)
        QSKIP("Qt's virtualcan plugin is not installed");
    QTRY_VERIFY(watch.findChild<QPushButton *>("Btn_Stop")->isEnabled());
    QTest::qWait(300);
    auto *trace = watch.findChild<QPlainTextEdit *>("M_Trace");
    const auto send = [&](quint32 id) {
        listener->writeFrame(QCanBusFrame(id, QByteArray::fromHex("0A0B")));
    };
    send(0x181);
    send(0x3A0);
    QTRY_VERIFY2(trace->toPlainText().contains(QStringLiteral("0x3A0")), qPrintable(trace->toPlainText()));
    QVERIFY2(trace->toPlainText().contains(QStringLiteral("[2]  0A 0B  Tank")),
             qPrintable(trace->toPlainText()));

    watch.findChild<QLineEdit *>("E_TraceFilter")->setText(QStringLiteral("! 3A0"));
    QVERIFY(!trace->toPlainText().contains(QStringLiteral("0x3A0")));
    QVERIFY(trace->toPlainText().contains(QStringLiteral("0x181")));

    watch.findChild<QCheckBox *>("CB_TracePause")->setChecked(true);
    const int lines = trace->blockCount();
    send(0x181);
    QTRY_COMPARE(watch.model().report().lines.at(0).seen.count(), 2);
    QTest::qWait(TFWatch::RefreshMs * 2);
    QCOMPARE(trace->blockCount(), lines);
    watch.findChild<QCheckBox *>("CB_TracePause")->setChecked(false);
    QTRY_VERIFY(trace->blockCount() > lines);
    click(&watch, "Btn_Stop");
}

// In Italian, a damaged log, a recording refused and a recording that the disk stops are told
// without an English phrase of the watch's own (the system's own reason excepted).
void TestWatchWindowBus::italianWithoutEnglish()
{
#ifdef Q_OS_WIN
    QSKIP("needs a link of the file system and /dev/full");
#endif
    TFWatch &watch = fixture->openWatch();
    QVERIFY(
        fixture->state().Lang_Table.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng")));
    watch.Set_Lang();
    fixture->writeFile("damaged.log", logLine(0, "can0 181#0102") + "oops\n");
    FileDialog::scriptAnswers({fixture->path("damaged.log")});
    click(&watch, "Btn_OpenLog");
    QTRY_COMPARE(MessageBox::shownTexts().size(), 1);
    QCOMPARE(
        MessageBox::shownTexts().last(),
        QStringLiteral("1 righe del log non sono leggibili; la prima: riga 2: atteso \"(tempo) interfaccia "
                       "identificatore#dati\", eventualmente seguito da R o T"));

    const std::unique_ptr<QCanBusDevice> listener = startOnOwnBus(watch);
    if (!listener)
        QSKIP("Qt's virtualcan plugin is not installed");
    QTRY_VERIFY(watch.findChild<QPushButton *>("Btn_Stop")->isEnabled());
    fixture->writeFile("target.log", {});
    const QString link = fixture->path("link.log");
    QVERIFY(QFile::link(fixture->path("target.log"), link));
    FileDialog::scriptAnswers({link});
    click(&watch, "Btn_Record");
    QTRY_COMPARE(MessageBox::shownTexts().size(), 2);
    QVERIFY2(MessageBox::shownTexts().last().startsWith(QStringLiteral("Impossibile scrivere")),
             qPrintable(MessageBox::shownTexts().last()));

    // A full disk: every write to /dev/full fails for want of space.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        QSKIP("no /dev/full to stand for a full disk");
    FileDialog::scriptAnswers({QStringLiteral("/dev/full")});
    click(&watch, "Btn_Record");
    listener->writeFrame(QCanBusFrame(0x181, QByteArray::fromHex("0102")));
    QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shownTexts().size(), 3, 5000);
    const QString stopped = MessageBox::shownTexts().last();
    QVERIFY2(stopped.startsWith(
                 QStringLiteral("La registrazione si è interrotta: Impossibile scrivere /dev/full: ")),
             qPrintable(stopped));
    auto *events = watch.findChild<QListWidget *>("LB_Events");
    QStringList shown{watch.findChild<QLabel *>("L_Summary")->text(),
                      watch.findChild<QLabel *>("L_Status")->text()};
    for (int i = 0; i < events->count(); ++i)
        shown << events->item(i)->text();
    for (const QString &text : std::as_const(shown)) {
        // The system's reason comes in the system's language; the rest is the watch's.
        const QString own = text.section(QStringLiteral("/dev/full: "), 0, 0);
        QVERIFY2(englishIn(own).isEmpty(), qPrintable(text));
    }
    click(&watch, "Btn_Stop");
}

#include "TestEntry.h"
QTEST_MAIN(TestWatchWindowBus)
#include "tst_watchwindowbus.moc"
