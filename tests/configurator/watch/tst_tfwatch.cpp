/*
 * Drives the watch window the way a user does, by clicking its buttons, and checks its table,
 * labels, trace and message boxes. A fresh WatchWindowFixture for each test provides the open
 * configuration, the window and a folder for logs. Answers for file dialogs and message boxes, and
 * the handler for a modal window, are set before the click that needs them. Opening a log hands
 * the reading to a worker, so the tests wait through the event loop until the result is there or
 * the open button is enabled again. One test does without the window and feeds reports straight to
 * the table model.
 */
#include "BusAnalysis.h"
#include "CandumpLine.h"
#include "ConfigurationFixture.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "ShellFixture.h"
#include "TFGatewrightFirmWare.h"
#include "TFWatch.h"
#include "TracePane.h"
#include "VirtualCanBus.h"
#include "WatchTableModel.h"
#include "WatchWindowFixture.h"

#include <QAbstractItemModelTester>
#include <QCanBus>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBlock>
#include <QtTest>
#include <memory>

class TestTFWatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modelSignalsOnlyChangedCells();
    void logFromTheMainWindow();
    void longLogStopped_data();
    void longLogStopped();
    void doubleClickOpensTheEditor();
    void frameSentOnlyAfterConfirmation();
    void tolerancesSetInTheWindow_data();
    void tolerancesSetInTheWindow();
    void logFramesInTheTrace();

private:
    // A configuration "Plant": 0x181 read every 100 ms, 0x201 written; open in the main window.
    TFWatch &startWatch();

    // Owned here and rebuilt for each test; the window that startWatch returns a reference to
    // belongs to it, so that reference ends with the test.
    std::unique_ptr<WatchWindowFixture> fixture;
};

void TestTFWatch::init()
{
    // QtTest calls init before each test function and also before each data row, so the rows of
    // one test do not share a window.
    fixture = std::make_unique<WatchWindowFixture>();
    QVERIFY(fixture->isValid());
}

void TestTFWatch::cleanup()
{
    // The old fixture goes before the next one is built. Left to the assignment in init, the new
    // one would be constructed while the old one still existed.
    fixture.reset();
}

TFWatch &TestTFWatch::startWatch()
{
    return fixture->openWatch();
}

// A new report signals the cells whose text changed and nothing else; a new identifier is a row
// inserted at the end, so the view keeps its selection.
void TestTFWatch::modelSignalsOnlyChangedCells()
{
    LanguageTable language;
    language.Fill_Default_Language();
    WatchTableModel model(language);
    // The tester follows the model's signals from here on and turns a broken model rule, such as a
    // row inserted without notice, into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    WatchPlan plan;
    PlannedFrame first;
    first.cob = 0x181;
    first.periodMs = 100;
    first.row = 1;
    PlannedFrame second = first;
    second.cob = 0x182;
    second.row = 2;
    plan.frames = {first, second};
    BusAnalysis analysis(plan, language);
    analysis.start(0);
    analysis.add(frameAt(0x181, 0));
    analysis.add(frameAt(0x182, 0));
    // Times are in microseconds: this is the state 50 ms after the start, with one frame of each
    // identifier seen.
    model.setReport(analysis.report(50000));
    QCOMPARE(model.rowCount(), 2);

    // The spies are made after the first report, so the rows it filled in are not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    analysis.add(frameAt(0x181, 100000));
    // 0x3A0 is not in the plan, so it becomes the third row. 0x182 gets no new frame and its texts
    // stay the same.
    analysis.add(frameAt(0x3A0, 100000));
    model.setReport(analysis.report(100000));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 3);
    // One signal, from row 0 to row 0: the row of 0x181, whose second frame came in. Row 1 must
    // not be signalled.
    QCOMPARE(changed.size(), 1);
    const QModelIndex from = changed.first().at(0).toModelIndex();
    const QModelIndex to = changed.first().at(1).toModelIndex();
    QCOMPARE(from.row(), 0);
    QCOMPARE(to.row(), 0);
    QCOMPARE(model.index(2, WatchTableModel::Cob).data().toString(), QStringLiteral("0x3A0"));
    // A row for an identifier outside the plan has no configuration row behind it, which the model
    // gives as -1.
    QCOMPARE(model.index(2, WatchTableModel::Row).data(WatchTableModel::LineRole).toInt(), -1);

    changed.clear();
    model.setReport(analysis.report(100000));
    QCOMPARE(changed.size(), 0);
}

// The button of the main window opens the watch; a log opened there fills the table and the
// summary, and the rows are coloured by their state.
void TestTFWatch::logFromTheMainWindow()
{
    TFWatch &watch = startWatch();
    ModalDriver driver;
    QString caption;
    // Set before the click, because the click does not return until the modal window is closed,
    // and it is this handler that closes it.
    driver.onNextModal([&](QWidget *window) {
        caption = window->windowTitle();
        click(window, "Btn_Close");
    });
    click(watch.parentWidget(), "Btn_Watch");
    QVERIFY(driver.wasServed());
    QCOMPARE(caption, QStringLiteral("Watch CAN Bus"));

    QByteArray log;
    // Ten frames 100 ms apart, as planned: the fraction for i = 3 is 300000 microseconds.
    for (int i = 0; i < 10; ++i)
        log += QStringLiteral("(1700000000.%1) can0 181#0102\n")
                   .arg(i * 100000, 6, 10, QLatin1Char('0'))
                   .toLatin1();
    log += "oops\n";
    fixture->writeFile("field.log", log);
    FileDialog::scriptAnswers({fixture->path("field.log")});
    click(&watch, "Btn_OpenLog");
    // The analysis runs on a worker: the click returns at once and the result comes through the
    // event loop.
    QVERIFY(!watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
    QVERIFY(watch.findChild<QPushButton *>("Btn_Stop")->isEnabled());
    auto *summaryLabel = watch.findChild<QLabel *>("L_Summary");
    QTRY_VERIFY2(summaryLabel->text().startsWith(QStringLiteral("1 of 1 frames as planned")),
                 qPrintable(summaryLabel->text()));
    QVERIFY(watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
    // Two rows although the summary counts one frame: the second row is 0x201, which the
    // configuration writes, and it is left out of the count.
    QCOMPARE(watch.model().rowCount(), 2);
    QCOMPARE(watch.model().index(0, WatchTableModel::State).data().toString(), QStringLiteral("as planned"));
    QCOMPARE(watch.model().index(0, WatchTableModel::Mnemonic).data().toString(), QStringLiteral("Tank"));
    QCOMPARE(watch.model().index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
             WatchTableModel::stateColour(WatchReport::State::AsPlanned));
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QVERIFY2(MessageBox::shownTexts().first().contains(QStringLiteral("line 11")),
             qPrintable(MessageBox::shownTexts().first()));
}

// A long log is read with a progress bar; Stop ends it with the frames read up to there, closing
// the window ends it and waits for the worker, so no result arrives afterwards.
void TestTFWatch::longLogStopped_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("stop") << QByteArray("Btn_Stop");
    QTest::newRow("close") << QByteArray("Btn_Close");
}

void TestTFWatch::longLogStopped()
{
    QFETCH(QByteArray, button);
    TFWatch &watch = startWatch();
    QByteArray log;
    // 400000 lines of 34 bytes, about 13.6 MB, so that the worker is still reading when the button
    // is clicked.
    for (int i = 0; i < 400000; ++i)
        log += "(1700000000.000000) can0 181#0102\n";
    fixture->writeFile("long.log", log);
    FileDialog::scriptAnswers({fixture->path("long.log")});
    click(&watch, "Btn_OpenLog");
    auto *progress = watch.findChild<QProgressBar *>("P_Log");
    auto *status = watch.findChild<QLabel *>("L_Status");
    // isHidden tells whether the bar itself was hidden; isVisible would also depend on the windows
    // around it being shown.
    QVERIFY(!progress->isHidden());
    QVERIFY2(status->text().startsWith(QStringLiteral("Reading the log")), qPrintable(status->text()));
    QVERIFY(!watch.findChild<QPushButton *>("Btn_Start")->isEnabled());

    click(&watch, button.constData());
    if (button == "Btn_Close") {
        // Checked without waiting, as closing returns after the worker has ended.
        QVERIFY(progress->isHidden());
        QVERIFY(watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
        // Two refresh periods of the event loop give a late result the time to arrive. The status
        // text still being the old one shows that none did.
        QTest::qWait(TFWatch::RefreshMs * 2);
        QVERIFY2(status->text().startsWith(QStringLiteral("Reading the log")), qPrintable(status->text()));
        return;
    }
    // Stop, unlike closing, delivers a result: the worker ends on its own time and its partial
    // report comes through the event loop.
    QTRY_VERIFY2(status->text().startsWith(QStringLiteral("Stopped after ")), qPrintable(status->text()));
    QVERIFY(progress->isHidden());
    QVERIFY(watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
    const qint64 seen = watch.model().report().lines.at(0).seen.count();
    QVERIFY2(seen < 400000, qPrintable(QString::number(seen)));
    // The number in the status has to be the count in the table, so both come from the same
    // partial report.
    QVERIFY2(status->text().contains(QString::number(seen)), qPrintable(status->text()));
    QCOMPARE(MessageBox::shownTexts().size(), 0);
}

void TestTFWatch::doubleClickOpensTheEditor()
{
    TFWatch &watch = startWatch();
    QSignalSpy opened(&watch, &TFWatch::Open_Finding);
    auto *table = watch.findChild<QTableView *>("TV_Watch");
    ModalDriver driver;
    QString editor;
    driver.onNextModal([&](QWidget *window) { editor = window->objectName(); });
    // The view's signal is emitted directly, with no mouse position involved. Index 1 is the row
    // of 0x201, the one expected in the editor.
    emit table->doubleClicked(watch.model().index(1, WatchTableModel::Mnemonic));
    QVERIFY(driver.wasServed());
    QCOMPARE(editor, QStringLiteral("TFCOB_Setting_723"));
    QCOMPARE(opened.size(), 1);
    const Finding place = opened.first().first().value<Finding>();
    QCOMPARE(place.file, Finding::File::CobSetting);
    QCOMPARE(place.row, 1);
}

// On Qt's virtual bus: the selected COB Setting row's frame with the typed data goes out only
// when the question was answered Yes.
void TestTFWatch::frameSentOnlyAfterConfirmation()
{
    TFWatch &watch = startWatch();
    auto *interfaces = watch.findChild<QComboBox *>("CB_Interface");
    if (interfaces->findText(QStringLiteral("virtualcan: can0")) < 0)
        QSKIP("Qt's virtualcan plugin is not installed");
    // The test's own virtual bus, in place of the plugin's shared default one.
    const QString plugin = QString::fromLatin1(VirtualCanBus::Plugin);
    // The window takes plugin and interface name from the item's data, a list of the two; the text
    // is what the user sees.
    interfaces->addItem(plugin + QStringLiteral(": ") + VirtualCanBus::interfaceName(),
                        QStringList{plugin, VirtualCanBus::interfaceName()});
    interfaces->setCurrentIndex(interfaces->count() - 1);
    click(&watch, "Btn_Start");
    const std::unique_ptr<QCanBusDevice> listener(
        QCanBus::instance()->createDevice(plugin, VirtualCanBus::interfaceName()));
    QVERIFY(listener->connectDevice());
    QTRY_COMPARE(listener->state(), QCanBusDevice::ConnectedState);

    auto *table = watch.findChild<QTableView *>("TV_Watch");
    table->setCurrentIndex(watch.model().index(1, 0));
    watch.findChild<QLineEdit *>("E_Send_Data")->setText(QStringLiteral("00 2A"));
    MessageBox::scriptAnswers({false});
    click(&watch, "Btn_Send");
    // A frame would arrive through the event loop, so its absence means something only after a
    // wait.
    QTest::qWait(300);
    QCOMPARE(listener->framesAvailable(), 0);
    QVERIFY2(MessageBox::shownTexts().last().startsWith(
                 QStringLiteral("Send the frame 0x201 of COB Setting row 1 (Valve) with the data 00 2A")),
             qPrintable(MessageBox::shownTexts().last()));

    MessageBox::scriptAnswers({true});
    click(&watch, "Btn_Send");
    // The count is 1 and not 2, so the frame refused before was dropped and not kept for later.
    QTRY_COMPARE(listener->framesAvailable(), 1);
    const QCanBusFrame sent = listener->readFrame();
    QCOMPARE(sent.frameId(), 0x201u);
    // The data is typed with a space between the bytes, which is not part of the payload.
    QCOMPARE(sent.payload(), QByteArray::fromHex("002A"));
    click(&watch, "Btn_Stop");
}

// The tolerances typed in the window judge the next log opened: 0x181 is planned every 100 ms.
void TestTFWatch::tolerancesSetInTheWindow_data()
{
    QTest::addColumn<int>("periodMs"); // of the frames in the log
    QTest::addColumn<int>("gapMs");    // one longer gap after the tenth frame, 0 for none
    QTest::addColumn<double>("lateFactor");
    QTest::addColumn<double>("tooOftenFactor");
    QTest::addColumn<WatchReport::State>("state");
    using State = WatchReport::State;
    // The limits are the factors times the planned 100 ms. At 0.5 a frame is too often under 50
    // ms, so 30 ms is; at 0.25 the limit is 25 ms and 30 ms passes.
    QTest::newRow("every 30 ms, defaults") << 30 << 0 << 1.5 << 0.5 << State::TooOften;
    QTest::newRow("every 30 ms, too often under 0.25") << 30 << 0 << 1.5 << 0.25 << State::AsPlanned;
    // With the factor 1.5 a frame is late after 150 ms, so the gap of 170 ms is late; with 2.0 the
    // limit is 200 ms and the gap passes.
    QTest::newRow("a gap of 170 ms, defaults") << 100 << 170 << 1.5 << 0.5 << State::Late;
    QTest::newRow("a gap of 170 ms, late after 2") << 100 << 170 << 2.0 << 0.5 << State::AsPlanned;
}

void TestTFWatch::tolerancesSetInTheWindow()
{
    QFETCH(int, periodMs);
    QFETCH(int, gapMs);
    QFETCH(double, lateFactor);
    QFETCH(double, tooOftenFactor);
    QFETCH(WatchReport::State, state);
    TFWatch &watch = startWatch();
    QByteArray log;
    qint64 timeMs = 0;
    for (int i = 0; i < 20; ++i) {
        // The milliseconds are split into seconds and a six-digit fraction: 1070 ms gives
        // 1700000001 and 070000.
        log += QStringLiteral("(%1.%2) can0 181#0102\n")
                   .arg(1700000000 + timeMs / 1000)
                   .arg(timeMs % 1000 * 1000, 6, 10, QLatin1Char('0'))
                   .toLatin1();
        // The gap takes the place of one period after the tenth frame: with 100 and 170 ms that
        // frame is at 900 ms and the next at 1070 ms.
        timeMs += i == 9 && gapMs > 0 ? gapMs : periodMs;
    }
    fixture->writeFile("field.log", log);
    auto *late = watch.findChild<QDoubleSpinBox *>("E_LateFactor");
    auto *tooOften = watch.findChild<QDoubleSpinBox *>("E_TooOftenFactor");
    QCOMPARE(late->value(), 1.5);
    QCOMPARE(tooOften->value(), 0.5);
    // The factors are set before the log is opened, since they judge the log opened next.
    late->setValue(lateFactor);
    tooOften->setValue(tooOftenFactor);
    FileDialog::scriptAnswers({fixture->path("field.log")});
    click(&watch, "Btn_OpenLog");
    // The button is disabled as soon as the log is opened, so its being enabled again means that
    // the result is in.
    QTRY_VERIFY(watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
    QCOMPARE(watch.model().report().lines.at(0).state, state);
}

// An opened log's frames are in the trace, the latest ones as many as the pane holds, with the
// row's name; another log replaces them.
void TestTFWatch::logFramesInTheTrace()
{
    TFWatch &watch = startWatch();
    // 500 frames more than the pane holds, so the oldest 500 have to drop out.
    constexpr int frames = TracePane::MaxLines + 500;
    QByteArray log;
    for (int i = 0; i < frames; ++i)
        log += QStringLiteral("(%1.%2) can0 181#%3\n")
                   .arg(1700000000 + i / 100)
                   .arg(i % 100 * 10000, 6, 10, QLatin1Char('0'))
                   .arg(i % 256, 2, 16, QLatin1Char('0'))
                   .toLatin1();
    fixture->writeFile("long.log", log);
    FileDialog::scriptAnswers({fixture->path("long.log")});
    click(&watch, "Btn_OpenLog");
    QTRY_VERIFY(watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
    auto *trace = watch.findChild<QPlainTextEdit *>("M_Trace");
    QCOMPARE(trace->blockCount(), int(TracePane::MaxLines));
    const qint64 lastUs = Q_INT64_C(1700000000000000) + qint64(frames - 1) * 10000;
    const QString last = trace->document()->lastBlock().text();
    QVERIFY2(last.startsWith(WatchReport::clockText(lastUs) + QStringLiteral("  can0  0x181")),
             qPrintable(last));
    // The log has lower-case digits and the trace shows upper-case ones, so the expected text is
    // converted.
    const QString lastData = QStringLiteral("%1").arg((frames - 1) % 256, 2, 16, QLatin1Char('0')).toUpper();
    QVERIFY2(last.endsWith(QStringLiteral("[1]  %1  Tank").arg(lastData)), qPrintable(last));
    // MaxLines lines have MaxLines - 1 steps of 10 ms between the first and the last.
    const qint64 firstShownUs = lastUs - qint64(TracePane::MaxLines - 1) * 10000;
    QVERIFY2(trace->document()->firstBlock().text().startsWith(WatchReport::clockText(firstShownUs)),
             qPrintable(trace->document()->firstBlock().text()));

    fixture->writeFile("short.log", "(1700000100.000000) can0 3A0#FF\n");
    FileDialog::scriptAnswers({fixture->path("short.log")});
    click(&watch, "Btn_OpenLog");
    QTRY_VERIFY(watch.findChild<QPushButton *>("Btn_OpenLog")->isEnabled());
    // One block means that the lines of the long log are gone and the new frame was not added
    // below them.
    QCOMPARE(trace->blockCount(), 1);
    QVERIFY2(trace->toPlainText().contains(QStringLiteral("0x3A0")), qPrintable(trace->toPlainText()));
}

#include "TestEntry.h"
// The generated code for the Q_OBJECT class above is included after this line, as the class is
// defined in a source file and not in a header.
QTEST_MAIN(TestTFWatch)
#include "tst_tfwatch.moc"
