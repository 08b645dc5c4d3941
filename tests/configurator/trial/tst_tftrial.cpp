/*
 * Drives the trial window through its widgets, found by object name, and reads back the table, the
 * summary and the simulator's log. init() gives each test its own application folder and
 * simulator; start() then writes a configuration, opens the main window and points the trial
 * window at the simulator's port. Trials run from the event loop, so runToEnd() waits for
 * BusTrial::finished before results are read. Message boxes and the modal editor are answered by
 * prepared scripts, since nobody is there to close them.
 */
#include "ConfigurationFixture.h"
#include "CyclePicture.h"
#include "GridTableView.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "ShellFixture.h"
#include "SlaveSimProcess.h"
#include "TFGatewrightFirmWare.h"
#include "TFTrial.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <memory>

// The trial window on the main window, against modbus-slave-sim: the table and summary after a
// trial, a write only after its confirmation, Stop, and the editor at a row.
class TestTFTrial : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tryOnceFillsTableAndSummary();
    void writeOnlyAfterConfirmation_data();
    void writeOnlyAfterConfirmation();
    void stopButtonEndsTheTrial();
    void doubleClickOpensTheEditorAtTheRow();
    void resultsSurviveTheEditor_data();
    void resultsSurviveTheEditor();
    void tryOnceClearsTheCyclicPicture();

private:
    // "Plant" open: read rows for slaves 1 and 3, one write row for slave 1 at address 10.
    TFTrial &start(int timeoutMs = 300);
    void runToEnd(TFTrial &trial, const char *button);

    std::unique_ptr<ShellFixture> fixture;
    std::unique_ptr<SlaveSimProcess> sim;
};

void TestTFTrial::init()
{
    fixture = std::make_unique<ShellFixture>();
    QVERIFY(fixture->isValid());
    sim = std::make_unique<SlaveSimProcess>(fixture->exeFolder());
    // Switches scripting on with no answers ready; a test that expects a question passes its own
    // later.
    MessageBox::scriptAnswers();
}

void TestTFTrial::cleanup()
{
    // The simulator was given a folder of the fixture, so it ends before the fixture does.
    sim.reset();
    fixture.reset();
    MessageBox::stopScripting();
}

// The order matters: the configuration has to be on disk before Load(), and the simulator's port
// is known once it has started, so it is typed in last. The window returned is a child of the
// fixture's main window and must not be used after cleanup().
TFTrial &TestTFTrial::start(int timeoutMs)
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    configuration.writeParGen(
        QStringLiteral("ModbusM_Baudrate=7;ModbusM_Time_Out=%1;ModbusM_Delay_Cyclic=5").arg(timeoutMs));
    // These become rows 0 and 1 of the trial table and the setting below becomes row 2, the
    // indexes used throughout the tests.
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x181;ID_Modbus=1;CycTime=20"),
                                 ConfigurationFixture::requestRow("COB=0x182;ID_Modbus=3;CycTime=0")});
    configuration.writeSettings(
        {ConfigurationFixture::settingRow("COB=0x201;ID_Modbus=1;Address_Word=10;Quantity=2")});
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    auto *trial = window.findChild<TFTrial *>();
    // An empty list keeps the machine's own serial ports out of the test.
    trial->setPortLister([] { return QList<SerialPortEntry>(); });
    trial->Load();
    trial->show();
    // QVERIFY returns without a value, which a function returning a reference cannot do, so a
    // failed start is reported as a warning.
    if (!sim->start({"--baud", "115200", "--slave", "1", "--silent", "3"}))
        qWarning("%s", qPrintable(sim->problem()));
    trial->findChild<QComboBox *>("CB_COM_Port")->setEditText(sim->port());
    return *trial;
}

// The spy is attached before the click. A trial that already ended inside click() is accepted by
// its count, because wait() would then look for a second signal until its 10 s were over.
void TestTFTrial::runToEnd(TFTrial &trial, const char *button)
{
    QSignalSpy finished(&trial.trial(), &BusTrial::finished);
    trial.findChild<QPushButton *>(button)->click();
    QVERIFY(finished.count() == 1 || finished.wait(10000));
}

void TestTFTrial::tryOnceFillsTableAndSummary()
{
    TFTrial &trial = start();
    runToEnd(trial, "Btn_Try_Once");
    auto *table = trial.findChild<QTableView *>("TV_Rows");
    const QAbstractItemModel *model = table->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("answered"));
    // Two registers read from address 0, each holding its own address.
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("0 (0x0000), 1 (0x0001)"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("no answer"));
    // The silent row has to stand out from the answered one; which colours are used is left open.
    QVERIFY(model->index(1, 2).data(Qt::BackgroundRole).value<QColor>() !=
            model->index(0, 2).data(Qt::BackgroundRole).value<QColor>());
    // Try Once does not send the write row, which is also why the summary speaks of 2 rows
    // although the table has 3.
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("not sent"));
    QCOMPARE(trial.findChild<QLabel *>("L_Summary")->text(),
             QStringLiteral("1 of 2 rows answered; slave 3 is silent"));
}

void TestTFTrial::writeOnlyAfterConfirmation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("shown");
    // The question gives the numbers as they will be sent, so a typed 0x10 appears as 16.
    const QString question = "Write 7,16 to slave 1, address 10? This may move machinery.";
    QTest::newRow("confirmed") << "7, 0x10" << true << question;
    QTest::newRow("declined") << "7, 0x10" << false << question;
    // The scripted answer is yes, but the question is not reached: the refusal is the one message
    // shown.
    QTest::newRow("negative value refused")
        << "-1, 0" << true
        << "The values are not valid: 2 values from 0 to 65535 (0 or 1 for coils) are needed";
}

void TestTFTrial::writeOnlyAfterConfirmation()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(QString, shown);
    // For "-1, 0" confirmed is true and still nothing may be written, so the answer alone does not
    // decide.
    const bool written = confirmed && !typed.startsWith(QLatin1Char('-'));
    TFTrial &trial = start();
    auto *table = trial.findChild<QTableView *>("TV_Rows");
    // The Write button follows the current row, and row 2 is the write row.
    table->setCurrentIndex(table->model()->index(2, 0));
    trial.findChild<QLineEdit *>("E_Write_Value")->setText(typed);
    MessageBox::scriptAnswers({confirmed});
    MessageBox::clearShown();
    auto *write = trial.findChild<QPushButton *>("Btn_Write");
    QVERIFY(write->isEnabled());
    QSignalSpy finished(&trial.trial(), &BusTrial::finished);
    write->click();
    // Without a write no trial starts, so there is no signal to wait for.
    if (written)
        QVERIFY(finished.wait(5000));
    QCOMPARE(MessageBox::shownTexts(), QStringList{shown});
    const QList<QJsonObject> log = sim->log();
    // The simulator's own log shows whether anything reached the line, whatever the window says.
    QCOMPARE(log.size(), written ? 1 : 0);
    if (written) {
        // The row has Quantity=2, so both registers go out in one request with function 16.
        QCOMPARE(log.first().value("function").toInt(), 16);
        QCOMPARE(table->model()->index(2, 2).data().toString(), QStringLiteral("answered"));
    }
    // A read row cannot be written.
    table->setCurrentIndex(table->model()->index(0, 0));
    QVERIFY(!write->isEnabled());
}

void TestTFTrial::stopButtonEndsTheTrial()
{
    // Long enough to tell a stop that acts at once from one that sits out the silent slave's
    // time-out.
    const int timeoutMs = 3000;
    TFTrial &trial = start(timeoutMs);
    trial.findChild<QPushButton *>("Btn_Try_Once")->click();
    QTRY_VERIFY(trial.trial().isRunning());
    // The line quiet, the first row answered: the silent slave's row is waiting for its answer.
    const auto sent = [&trial] {
        int requests = 0;
        for (const TrafficLine &frame : trial.trial().traffic().lines())
            requests += frame.sent ? 1 : 0;
        return requests;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sent() == 2, 4 * timeoutMs);
    auto *stop = trial.findChild<QPushButton *>("Btn_Stop");
    QVERIFY(stop->isEnabled());
    QElapsedTimer clock;
    clock.start();
    stop->click();
    // Checked with no event loop in between: the trial has to be over when click() returns.
    QVERIFY(!trial.trial().isRunning());
    QVERIFY(clock.elapsed() < timeoutMs);
    QCOMPARE(trial.trial().end(), BusTrial::End::Stopped);
    QVERIFY(trial.findChild<QPushButton *>("Btn_Try_Once")->isEnabled());
    QVERIFY(trial.findChild<QLabel *>("L_Summary")->text().endsWith(QLatin1String("trial stopped")));
}

void TestTFTrial::doubleClickOpensTheEditorAtTheRow()
{
    TFTrial &trial = start();
    ModalDriver editorDriver;
    QString editor;
    int row = 0;
    editorDriver.onNextModal([&](QWidget *modal) {
        editor = modal->objectName();
        row = modal->findChild<GridTableView *>("sga")->currentRowNumber();
    });
    auto *table = trial.findChild<QTableView *>("TV_Rows");
    // The signal is emitted directly, without mouse events. The callback has to be registered by
    // then, because the editor is expected to have opened and been served when emit returns.
    emit table->doubleClicked(table->model()->index(2, 3));
    QVERIFY(editorDriver.wasServed());
    QCOMPARE(editor, QStringLiteral("TFCOB_Setting_723"));
    // Row 2 of the trial table is the first setting. The editor holds the settings without the
    // requests and counts from 1, so it has to stand at row 1.
    QCOMPARE(row, 1);
}

void TestTFTrial::resultsSurviveTheEditor_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("editor cancelled") << false;
    QTest::newRow("configuration edited") << true;
}

// Results and a typed time-out stay after a row's editor: cancelled, or with the configuration
// changed, which marks them as taken with the old one until the next trial.
void TestTFTrial::resultsSurviveTheEditor()
{
    QFETCH(bool, edited);
    TFTrial &trial = start();
    runToEnd(trial, "Btn_Try_Once");
    auto *timeout = trial.findChild<QSpinBox *>("E_TimeOut");
    // Differs from the 300 ms that start() wrote to the configuration, so a reload that overwrote
    // the field would show.
    timeout->setValue(250);
    ModalDriver editorDriver;
    editorDriver.onNextModal([&](QWidget *) {
        if (edited) {
            const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
            // Saves a changed configuration while the editor is open: slave 1 reads from another
            // address and the row of slave 3 is gone.
            configuration.writeRequests(
                {ConfigurationFixture::requestRow("COB=0x181;ID_Modbus=1;CycTime=20;Address_Word=5")});
        }
    });
    auto *table = trial.findChild<QTableView *>("TV_Rows");
    emit table->doubleClicked(table->model()->index(0, 3));
    QVERIFY(editorDriver.wasServed());
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("answered"));
    // Slave 3 keeps its row and result even when the new configuration no longer has it.
    QCOMPARE(table->model()->index(1, 2).data().toString(), QStringLiteral("no answer"));
    QCOMPARE(timeout->value(), 250);
    const QString summary = trial.findChild<QLabel *>("L_Summary")->text();
    QCOMPARE(summary.startsWith(QLatin1String("results taken with the configuration before")), edited);
    QVERIFY2(summary.contains(QLatin1String("1 of 2 rows answered")), qPrintable(summary));

    runToEnd(trial, "Btn_Try_Once");
    // The next trial takes up the configuration on disk: one request and one setting if edited,
    // otherwise still two requests and one setting.
    QCOMPARE(table->model()->rowCount(), edited ? 2 : 3);
    QVERIFY(!trial.findChild<QLabel *>("L_Summary")->text().startsWith(QLatin1String("results taken")));
}

void TestTFTrial::tryOnceClearsTheCyclicPicture()
{
    TFTrial &trial = start();
    trial.findChild<QSpinBox *>("E_Seconds")->setValue(1);
    runToEnd(trial, "Btn_Try_Cyclic");
    auto *picture = trial.findChild<CyclePicture *>();
    // Makes sure there was something to clear, as the last check would also pass on a picture that
    // had stayed empty.
    QVERIFY(!picture->measured().isEmpty());
    runToEnd(trial, "Btn_Try_Once");
    QVERIFY(picture->measured().isEmpty());
}

#include "TestEntry.h"
QTEST_MAIN(TestTFTrial)
#include "tst_tftrial.moc"
