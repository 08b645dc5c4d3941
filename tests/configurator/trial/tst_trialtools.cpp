/*
 * Tests the tools around a trial with a simulator in which slave 1 answers and slave 3 is silent.
 * init() starts that simulator for each test; runTrial() writes a two-row configuration and runs
 * it to its end, while line() hands the dialogs similar settings directly. What a tool shows or
 * saves is compared with the trial's traffic or the simulator's log. Message boxes and the file
 * dialog are scripted, as real ones would wait for a user.
 */
#include "BusTrial.h"
#include "ConfigurationFixture.h"
#include "FileDialog.h"
#include "LanguageTable.h"
#include "MessageBox.h"
#include "SlaveScanDialog.h"
#include "SlaveSimProcess.h"
#include "TrafficPane.h"
#include "TrialResultsSave.h"
#include "TrialTableModel.h"
#include "TypedRequestDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// The trial window's tools against modbus-slave-sim: Save Results, the traffic pane, Send Request
// and Find Slaves.
class TestTrialTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveResults_data();
    void saveResults();
    void trafficPaneHoldsStillWhilePaused();
    void typedWriteOnlyAfterConfirmation_data();
    void typedWriteOnlyAfterConfirmation();
    void scanDialogListsTheSlaves();

private:
    // A trial of two rows (slave 1 answers, slave 3 is silent) run once.
    void runTrial(BusTrial &trial);
    TrialLine line() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SlaveSimProcess> m_sim;
    // Filled with the default texts in init(), which is what lets the tests compare whole English
    // sentences.
    LanguageTable m_language;
};

void TestTrialTools::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<SlaveSimProcess>(m_dir->path());
    m_language.Fill_Default_Language();
    MessageBox::scriptAnswers();
    // The record of shown messages is shared by the tests, and some of them compare it as a whole,
    // so it starts empty.
    MessageBox::clearShown();
    QVERIFY(m_sim->start({"--baud", "115200", "--slave", "1", "--silent", "3"}));
}

void TestTrialTools::cleanup()
{
    // The simulator was given the folder's path, so it ends before the folder is removed.
    m_sim.reset();
    m_dir.reset();
    MessageBox::stopScripting();
    FileDialog::stopScripting();
}

// The parity stays at TrialLine's default, as the simulator is started without --parity. The 100
// ms time-out keeps the wait for slaves that do not answer short.
TrialLine TestTrialTools::line() const
{
    TrialLine trialLine;
    trialLine.baud = 115200;
    trialLine.timeoutMs = 100;
    trialLine.delayMs = 5;
    return trialLine;
}

// The plan is read from files, so they are all written before fromFolder(). On return the trial
// has ended and its results and traffic can be read.
void TestTrialTools::runTrial(BusTrial &trial)
{
    const QString folder = m_dir->filePath("config");
    QVERIFY(QDir().mkpath(folder));
    ConfigurationFixture fixture(folder);
    fixture.writeParGen("ModbusM_Baudrate=7;ModbusM_Parity=0;ModbusM_Time_Out=100;ModbusM_Delay_Cyclic=5");
    // Address_Word=7 is where the 7 and 8 expected in saveResults() come from.
    fixture.writeRequests({ConfigurationFixture::requestRow("COB=0x181;ID_Modbus=1;Address_Word=7;CycTime=0"),
                           ConfigurationFixture::requestRow("COB=0x182;ID_Modbus=3;CycTime=0")});
    // No settings means no write rows, so the table has exactly the two requests.
    fixture.writeSettings({});
    trial.setPlan(TrialPlan::fromFolder(folder, m_language));
    QSignalSpy finished(&trial, &BusTrial::finished);
    QVERIFY(trial.startOnce(m_sim->port()));
    QVERIFY(finished.wait(5000));
}

void TestTrialTools::saveResults_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("csv") << "results.csv";
    QTest::newRow("json") << "results.json";
}

// The table in the chosen form and the traffic beside it, frame for frame what the slave saw.
void TestTrialTools::saveResults()
{
    QFETCH(QString, name);
    BusTrial trial;
    runTrial(trial);
    TrialTableModel model(trial, m_language);
    const QString path = m_dir->filePath(name);
    // The file dialog answers with this path, and its ending decides between the CSV and the JSON
    // form.
    FileDialog::scriptAnswers({path});
    QCOMPARE(TrialResultsSave::ask(nullptr, trial, model, m_language, m_dir->path()), path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray table = saved.readAll();
    if (name.endsWith(QLatin1String(".json"))) {
        const QJsonArray rows = QJsonDocument::fromJson(table).object().value("rows").toArray();
        QCOMPARE(rows.size(), 2);
        // Registers 7 and 8, each holding its own address.
        QCOMPARE(rows.at(0).toObject().value("values").toArray(), QJsonArray({7, 8}));
        // JSON spells the outcome with a hyphen, where the CSV below has the text of the table,
        // "no answer".
        QCOMPARE(rows.at(1).toObject().value("outcome").toString(), QStringLiteral("no-answer"));
    } else {
        const QStringList lines = QString::fromUtf8(table).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A heading and two rows; the empty piece after the last line end is skipped.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).contains(QLatin1String("Outcome")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).contains(QLatin1String("answered")) &&
                     lines.at(1).contains(QLatin1String("7 (0x0007)")),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).contains(QLatin1String("no answer")), qPrintable(lines.at(2)));
    }
    QFile traffic(TrialResultsSave::trafficPath(path));
    QVERIFY(traffic.open(QIODevice::ReadOnly));
    int sent = 0;
    for (const QByteArray &text : traffic.readAll().split('\n')) {
        TrafficLine frame;
        // Text that does not parse as a frame, such as the empty piece after the last line break,
        // adds 0, and so does a received frame.
        sent += TrafficLine::fromText(QString::fromUtf8(text), frame) && frame.sent ? 1 : 0;
    }
    // The request to the silent slave counts too: it was sent and logged although no answer came.
    QCOMPARE(sent, m_sim->log().size());
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Information});
}

void TestTrialTools::trafficPaneHoldsStillWhilePaused()
{
    BusTrial trial;
    TrafficPane pane(m_language);
    // The pane follows the log before the trial starts, so the frames arrive while it is paused.
    pane.follow(trial.traffic());
    auto *pause = pane.findChild<QCheckBox *>("CB_Pause");
    pause->setChecked(true);
    runTrial(trial);
    QVERIFY(pane.text().isEmpty());
    pause->setChecked(false);
    const QStringList shown = pane.text().split(QLatin1Char('\n'));
    // Ending the pause brings in what was held back, one line for each frame, so nothing is lost
    // by pausing.
    QCOMPARE(shown.size(), int(trial.traffic().lines().size()));
    QCOMPARE(shown.first(), trial.traffic().lines().front().text());
}

void TestTrialTools::typedWriteOnlyAfterConfirmation_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestTrialTools::typedWriteOnlyAfterConfirmation()
{
    QFETCH(bool, confirmed);
    TypedRequestDialog dialog(m_language);
    dialog.setLine(m_sim->port(), line());
    dialog.findChild<QSpinBox *>("E_Slave")->setValue(1);
    auto *function = dialog.findChild<QComboBox *>("CB_Function");
    // The entry is looked up by its function code, 6 for writing one register, so the order of the
    // list does not matter.
    function->setCurrentIndex(function->findData(6));
    dialog.findChild<QSpinBox *>("E_Address")->setValue(20);
    dialog.findChild<QLineEdit *>("E_Values")->setText("1234");
    MessageBox::scriptAnswers({confirmed});
    QSignalSpy finished(&dialog.request(), &TypedRequest::finished);
    dialog.findChild<QPushButton *>("Btn_Send")->click();
    // The question comes in both cases, before anything is sent.
    QCOMPARE(MessageBox::shownTexts(),
             QStringList{"Write 1234 to slave 1, address 20? This may move machinery."});
    if (confirmed) {
        QVERIFY(finished.wait(5000));
        // The first 17 characters end just after "0x"; the hexadecimal digits and what follows are
        // not compared.
        QCOMPARE(dialog.findChild<QLabel *>("L_Outcome")->text().left(17),
                 QStringLiteral("answered 1234 (0x"));
    }
    const QList<QJsonObject> log = m_sim->log();
    // After a declined question the simulator must not have seen a request.
    QCOMPARE(log.size(), confirmed ? 1 : 0);
    if (confirmed)
        QCOMPARE(log.first().value("values").toArray(), QJsonArray({1234}));
}

void TestTrialTools::scanDialogListsTheSlaves()
{
    SlaveScanDialog dialog(m_language);
    TrafficLog windowTraffic; // the trial window's, where the scan's frames go too
    dialog.setLine(m_sim->port(), line(), &windowTraffic);
    dialog.findChild<QSpinBox *>("E_To")->setValue(4);
    QSignalSpy finished(&dialog.scan(), &SlaveScan::finished);
    dialog.findChild<QPushButton *>("Btn_Start")->click();
    // Start is locked for as long as the scan runs and, as the last check shows, released when it
    // ends.
    QVERIFY(!dialog.findChild<QPushButton *>("Btn_Start")->isEnabled());
    QVERIFY(finished.wait(5000));
    auto *hits = dialog.findChild<QListWidget *>("L_Hits");
    // Slave 3 is known to the simulator but silent, so it is no more a hit than the absent 2 and
    // 4.
    QCOMPARE(hits->count(), 1);
    QVERIFY2(hits->item(0)->text().startsWith(QLatin1String("slave 1: answered 0 (0x0000)")),
             qPrintable(hits->item(0)->text()));
    QCOMPARE(dialog.findChild<QLabel *>("L_Summary")->text(), QStringLiteral("1 slave answered: 1"));
    int sent = 0;
    for (const TrafficLine &frame : windowTraffic.lines())
        sent += frame.sent ? 1 : 0;
    // Addresses 1 to 4 were asked once each, and their frames reached the log passed to setLine().
    QCOMPARE(sent, 4);
    QVERIFY(dialog.findChild<QPushButton *>("Btn_Start")->isEnabled());
}

#include "TestEntry.h"
QTEST_MAIN(TestTrialTools)
#include "tst_trialtools.moc"
