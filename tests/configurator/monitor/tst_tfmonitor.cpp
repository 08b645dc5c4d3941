/*
 * Drives the monitor window through its widgets, found by object name, and checks the table cells,
 * summary, traffic text and recorded message boxes. Each test calls start(), which writes the
 * Plant configuration before the main window starts and returns the monitor found inside that
 * window. Input then comes from a capture built in code or from two simulator processes on a line.
 * Handlers and scripts for modal dialogs must be in place before the click that opens them.
 */
#include "CaptureWriter.h"
#include "ConfigurationFixture.h"
#include "FileDialog.h"
#include "GridTableView.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "ModbusCrc.h"
#include "MonitorTableModel.h"
#include "ShellFixture.h"
#include "SlaveSimProcess.h"
#include "TFGatewrightFirmWare.h"
#include "TFMonitor.h"
#include "ToolProcess.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

// The monitor window on the main window: a capture read into the table and the summary, a port
// that cannot be opened, and the editor at a row.
class TestTFMonitor : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test slot, so no window or
    // configuration passes from one test to the next.
    void init();
    void cleanup();
    void mainWindowButtonOpensTheMonitor();
    void captureFillsTableAndSummary();
    void unopenablePortTellsWhy();
    void listensTwiceToALine();
    void doubleClickOpensTheEditorAtTheRow();

private:
    // "Plant" open: cyclic reads of 100 ms for slaves 1 and 2, one write row for slave 1.
    TFMonitor &start();
    // A capture in which slave 1 is polled as planned, slave 2 never, and slave 9 that no row names.
    QString writeCapture();

    std::unique_ptr<ShellFixture> fixture;
};

namespace {

// Appends the CRC low byte first, the order Modbus RTU uses on the wire: the body 01 03 00 00 00
// 02 becomes 01 03 00 00 00 02 C4 0B.
QByteArray crcFrame(std::initializer_list<int> body)
{
    QByteArray bytes;
    for (const int value : body)
        bytes += char(value);
    const quint16 crc = ModbusCrc::of(bytes);
    return bytes + char(crc & 0xFF) + char(crc >> 8);
}

QString cell(const MonitorTableModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

void TestTFMonitor::init()
{
    fixture = std::make_unique<ShellFixture>();
    QVERIFY(fixture->isValid());
    MessageBox::scriptAnswers();
}

void TestTFMonitor::cleanup()
{
    // The window goes first, while message boxes are still scripted, so one raised during its
    // destruction cannot wait for a user.
    fixture.reset();
    MessageBox::stopScripting();
    FileDialog::stopScripting();
}

TFMonitor &TestTFMonitor::start()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    configuration.writeParGen(
        QStringLiteral("ModbusM_Baudrate=7;ModbusM_Time_Out=50;ModbusM_Delay_Cyclic=5"));
    configuration.writeRequests(
        {ConfigurationFixture::requestRow("COB=0x181;ID_Modbus=1;Address_Word=0;Quantity=2;CycTime=100"),
         ConfigurationFixture::requestRow("COB=0x182;ID_Modbus=2;Address_Word=0;Quantity=2;CycTime=100")});
    configuration.writeSettings({ConfigurationFixture::settingRow("COB=0x201;ID_Modbus=1;Address_Word=10")});
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    auto *monitor = window.findChild<TFMonitor *>();
    // An empty list replaces the machine's own ports, so the result does not depend on the
    // computer. It is set before Load(), and tests that need a port type its name.
    monitor->setPortLister([] { return QList<SerialPortEntry>(); });
    monitor->Load();
    monitor->show();
    return *monitor;
}

QString TestTFMonitor::writeCapture()
{
    const QString path = fixture->path("plant.mbcap");
    CaptureWriter writer;
    TrialLine line;
    line.baud = 115200;
    writer.open(path, line);
    for (int cycle = 0; cycle < 30; ++cycle) {
        // Times are microseconds: cycle 29 starts at 2,900,000, so the capture spans just under
        // three seconds with one request to slave 1 per 100 ms, the CycTime of its row.
        const qint64 startUs = qint64(cycle) * 100000;
        const QByteArray request = crcFrame({1, 3, 0, 0, 0, 2});
        // Four data bytes make two registers, high byte first: 0, 12 and 0, 34 must give the cell
        // text "12, 34".
        const QByteArray answer = crcFrame({1, 3, 4, 0, 12, 0, 34});
        writer.write(startUs + 800, request.constData(), request.size());
        writer.write(startUs + 4000, answer.constData(), answer.size());
        // Slave 9, function 4, address 7, quantity 1, which no row of the configuration asks for;
        // no answer follows it.
        const QByteArray stranger = crcFrame({9, 4, 0, 7, 0, 1});
        writer.write(startUs + 20000, stranger.constData(), stranger.size());
    }
    writer.close();
    return path;
}

void TestTFMonitor::mainWindowButtonOpensTheMonitor()
{
    start().hide();
    ModalDriver driver;
    QString opened;
    // Set before the click, because the modal dialog's own loop holds click() until the handler
    // closes the window.
    driver.onNextModal([&](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    fixture->window().findChild<QPushButton *>("Btn_Monitor")->click();
    QVERIFY(driver.wasServed());
    QCOMPARE(opened, QStringLiteral("TFMonitor"));
}

void TestTFMonitor::captureFillsTableAndSummary()
{
    TFMonitor &monitor = start();
    FileDialog::scriptAnswers({writeCapture()});
    monitor.findChild<QPushButton *>("Btn_OpenCapture")->click();
    QVERIFY(monitor.waitForCapture(20000));
    const MonitorTableModel &model = monitor.tableModel();
    // Two request rows, the write row, then one row added for the requests to slave 9.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(cell(model, 0, MonitorTableModel::State), QStringLiteral("as planned"));
    QCOMPARE(cell(model, 0, MonitorTableModel::Requests), QStringLiteral("30"));
    QCOMPARE(cell(model, 0, MonitorTableModel::Values), QStringLiteral("12, 34"));
    QCOMPARE(cell(model, 1, MonitorTableModel::State), QStringLiteral("missing"));
    QCOMPARE(cell(model, 2, MonitorTableModel::State), QStringLiteral("not cyclic"));
    QCOMPARE(cell(model, 3, MonitorTableModel::Table), QStringLiteral("not configured"));
    QCOMPARE(cell(model, 3, MonitorTableModel::Request), QStringLiteral("9 / 04 / 7 / 1"));
    const QString summary = monitor.findChild<QLabel *>("L_Summary")->text();
    QVERIFY2(summary.contains("the device polls 1 of 2 rows as planned; row 2 (slave 2) is never polled"),
             qPrintable(summary));
    QVERIFY2(summary.contains("30 requests match no row"), qPrintable(summary));
    QVERIFY(MessageBox::shownTexts().isEmpty());
}

void TestTFMonitor::unopenablePortTellsWhy()
{
    TFMonitor &monitor = start();
    // Nothing exists at this path in the fixture's folder, so opening fails on any machine.
    // Afterwards Start must be usable again and Stop must not.
    monitor.findChild<QComboBox *>("CB_COM_Port")->setEditText(fixture->path("no-such-port"));
    monitor.findChild<QPushButton *>("Btn_Start")->click();
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QVERIFY(MessageBox::shownTexts().constFirst().startsWith("Cannot open " + fixture->path("no-such-port")));
    QVERIFY(monitor.findChild<QPushButton *>("Btn_Start")->isEnabled());
    QVERIFY(!monitor.findChild<QPushButton *>("Btn_Stop")->isEnabled());
}

// Start, a pause longer than the refresh, Stop, and again: the line's own master polls the
// configuration, modbus-slave-sim answers, the window follows and sends nothing.
void TestTFMonitor::listensTwiceToALine()
{
    TFMonitor &monitor = start();
    SlaveSimProcess sim(fixture->exeFolder());
    QVERIFY2(sim.start({"--baud", "115200", "--slave", "1", "--slave", "2"}), qPrintable(sim.problem()));
    const QString listener = fixture->path("ttyMONITOR");
    QProcess line;
    line.start(ToolProcess::path(QStringLiteral("modbus-line-sim")),
               {"--baud", "115200", "--end", listener, "--join", sim.port(), "--master",
                fixture->path("PROJECTS/Plant")});
    // The first output is awaited before the window opens the listener path, which the line
    // simulator was given as one of its ends.
    QVERIFY(line.waitForReadyRead(10000));
    monitor.findChild<QComboBox *>("CB_COM_Port")->setEditText(listener);
    auto *traffic = monitor.findChild<QPlainTextEdit *>("M_Traffic");
    // The second round fails if Stop leaves the port held or the window unable to start again.
    for (int listening = 0; listening < 2; ++listening) {
        monitor.findChild<QPushButton *>("Btn_Start")->click();
        QVERIFY(MessageBox::shownTexts().isEmpty());
        // qWait() keeps the event loop running, so received bytes are handled; 1.5 seconds is
        // about fifteen cycles of 100 ms.
        QTest::qWait(1500);
        monitor.findChild<QPushButton *>("Btn_Stop")->click();
        QVERIFY(traffic->toPlainText().contains("request     01 03 00 00 00 02"));
        QCOMPARE(cell(monitor.tableModel(), 0, MonitorTableModel::State), QStringLiteral("as planned"));
        QCOMPARE(cell(monitor.tableModel(), 1, MonitorTableModel::State), QStringLiteral("as planned"));
    }
    // The simulator's count for the listener end is checked after it has exited; a count of 0
    // shows that the window only listened.
    line.terminate();
    QVERIFY(line.waitForFinished(10000));
    QVERIFY(QString::fromUtf8(line.readAllStandardOutput()).contains(listener + QStringLiteral(" sent 0")));
}

void TestTFMonitor::doubleClickOpensTheEditorAtTheRow()
{
    TFMonitor &monitor = start();
    ModalDriver editorDriver;
    QString editor;
    int row = 0;
    editorDriver.onNextModal([&](QWidget *modal) {
        editor = modal->objectName();
        row = modal->findChild<GridTableView *>("sga")->currentRowNumber();
    });
    auto *table = monitor.findChild<QTableView *>("TV_Rows");
    // The model index counts from 0 and the editor's row number from 1, so index 1 must arrive as
    // row 2.
    emit table->doubleClicked(table->model()->index(1, 3));
    QVERIFY(editorDriver.wasServed());
    QCOMPARE(editor, QStringLiteral("TFCOB_Request_723"));
    QCOMPARE(row, 2);
}

#include "TestEntry.h"
QTEST_MAIN(TestTFMonitor)
#include "tst_tfmonitor.moc"
