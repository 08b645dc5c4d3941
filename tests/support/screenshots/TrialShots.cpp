/*
 * Takes pictures of the trial window and of two dialogs, each driven against a simulated slave
 * line. trialWindow() and trialCycle() share one trial, which triedWindow() runs on the first call
 * and leaves in the window for the second. The two dialog pictures each start a simulator of their
 * own and need only the language table from the fixture. In each case the button is clicked by
 * code, and an event loop runs until the finished signal or a 30 s limit.
 */
#include "TrialShots.h"

#include "ConfigurationFolders.h"
#include "ShellFixture.h"
#include "SlaveScanDialog.h"
#include "SlaveSimProcess.h"
#include "TFGatewrightFirmWare.h"
#include "TFTrial.h"
#include "TypedRequestDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

namespace {

// The rows are chosen to end differently with the simulator options below: slave 7 stays silent,
// address 505 on slave 2 is refused, and slave 4 answers with a delay. The third row has a cyclic
// value of 0, and the last one names slave 0.
const char *const requests[][9] = {
    // COB, slave, address, type, count, float, factor, cyclic, mnemonic
    {"0x181", "1", "100", "2", "2", "Y", "10", "100", "Temperature"},
    {"0x182", "1", "0", "0", "16", "N", "1", "200", "Valves"},
    {"0x183", "2", "505", "3", "1", "N", "1", "0", "Alarm code"},
    {"0x184", "7", "0", "2", "1", "N", "1", "500", "Level"},
    {"0x185", "4", "0", "3", "4", "N", "1", "100", "Flow"},
    {"0x186", "0", "0", "2", "1", "N", "1", "100", "Pressure"},
};

void writeDemo(ShellFixture &fixture, const QString &folder)
{
    fixture.makeFolder(folder + QStringLiteral("/bin"));
    fixture.writeFile(
        folder + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><ModbusM_Serial>1</ModbusM_Serial><ModbusM_Baudrate>4</ModbusM_Baudrate>"
        "<ModbusM_Parity>2</ModbusM_Parity><ModbusM_Time_Out>150</ModbusM_Time_Out>"
        "<ModbusM_Delay_Cyclic>10</ModbusM_Delay_Cyclic></General_Parameter><!--SW_VERSION = 1.105-->");
    QByteArray rows = "<COB_Request>";
    // The nine columns fill %1 to %9 in order, so a new column would have to be added in the
    // table, the text and the arg() call alike.
    for (const auto &row : requests)
        rows += QStringLiteral(
                    "<row COB=\"%1\" CAN_Type=\"0\" ID_Modbus=\"%2\" Address_Word=\"%3\" Type=\"%4\" "
                    "Quantity=\"%5\" Float_To_Int=\"%6\" Mol_Fact=\"%7\" CycTime=\"%8\" Max_Error=\"3\" "
                    "Mnemonic=\"%9\"/>")
                    .arg(row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8])
                    .toUtf8();
    fixture.writeFile(folder + QStringLiteral("/COB_Request.xml"),
                      rows + "</COB_Request><!--SW_VERSION = 1.105-->");
    fixture.writeFile(
        folder + QStringLiteral("/COB_Setting.xml"),
        "<COB_Request><row COB=\"0x201\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"10\" Type=\"1\" "
        "Quantity=\"2\" Mnemonic=\"Set points\"/></COB_Request><!--SW_VERSION = 1.105-->");
}

void runToEnd(TFTrial &trial, const char *button)
{
    QEventLoop loop;
    // Connected before the click, so that a quick end is not missed.
    QObject::connect(&trial.trial(), &BusTrial::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    trial.findChild<QPushButton *>(button)->click();
    // A trial that is already over when click() returns has sent its signal before the loop ran.
    // Entering the loop then would wait out the whole 30 s, so it is entered only while the trial
    // is running.
    if (trial.trial().isRunning())
        loop.exec();
}

// One trial for both pictures: once, then cyclically for 3 s.
TFTrial &triedWindow(ShellFixture &fixture)
{
    // Lasts for the whole process, not for one fixture: later calls return the window of the
    // fixture they are given just as it stands, without a trial.
    static bool tried = false;
    auto *trial = fixture.window().findChild<TFTrial *>();
    if (tried)
        return *trial;
    tried = true;
    // Only fills a gap: a GW_BIN_DIR set from outside is kept.
    if (qEnvironmentVariableIsEmpty("GW_BIN_DIR"))
        qputenv("GW_BIN_DIR", QDir(QCoreApplication::applicationDirPath()).filePath("../bin").toLocal8Bit());
    const QString folder = QStringLiteral("PROJECTS/Test Bench");
    writeDemo(fixture, folder);
    ConfiguratorState &state = fixture.state();
    // Reopened at the end, so that the demo does not stay the open configuration for later
    // pictures.
    const QString open = state.Project_Name;
    ConfigurationFolders::open(state, QStringLiteral("Test Bench"));
    trial->setPortLister([] { return QList<SerialPortEntry>(); });
    trial->Load();
    trial->show();
    // Static, so it is built once with the first fixture's folder and destroyed only when the
    // process ends; the simulator itself is stopped below.
    static SlaveSimProcess sim(fixture.exeFolder());
    // Each option meets rows of the table: the values from address 100 on slave 1 serve
    // "Temperature", the coils from 0 serve "Valves", 500-509 covers 505 on slave 2, slave 7 gives
    // no answer and slave 4 is slowed by 25.
    sim.start({"--baud", "19200", "--parity", "E", "--set", "1:holding:100=0x41BC,0xCCCD", "--set",
               "1:coil:0=1,1,0,1", "--exception", "2:500-509=2", "--silent", "7", "--delay", "4=25"});
    trial->findChild<QComboBox *>("CB_COM_Port")->setEditText(sim.port());
    trial->findChild<QSpinBox *>("E_Seconds")->setValue(3);
    // The order counts: the window is left with what the cyclic run did last. The 3 s set above
    // are well inside the 30 s limit of runToEnd().
    runToEnd(*trial, "Btn_Try_Once");
    runToEnd(*trial, "Btn_Try_Cyclic");
    sim.stop();
    // The write row chosen, its values typed: what a person sees before Write Row.
    auto *table = trial->findChild<QTableView *>("TV_Rows");
    // Relies on the write row being the last: six request rows and one write row give index 6.
    table->setCurrentIndex(table->model()->index(table->model()->rowCount() - 1, 0));
    trial->findChild<QLineEdit *>("E_Write_Value")->setText(QStringLiteral("120, 35"));
    ConfigurationFolders::open(state, open);
    return *trial;
}

} // namespace

QPixmap trialWindow(ShellFixture &fixture)
{
    TFTrial &trial = triedWindow(fixture);
    // Needed when trialCycle() came first, since that hides the shared window when it is done.
    trial.show();
    QApplication::processEvents();
    const QPixmap result = trial.grab();
    return result;
}

QPixmap trialCycle(ShellFixture &fixture)
{
    TFTrial &trial = triedWindow(fixture);
    // Only this child widget is grabbed, not the whole window.
    QWidget *picture = trial.findChild<QWidget *>("I_Cycle");
    QApplication::processEvents();
    const QPixmap result = picture->grab();
    trial.hide();
    return result;
}

// Find Slaves over addresses 1 … 12 of a line with four slaves, one of them late.
QPixmap trialFindSlaves(ShellFixture &fixture)
{
    SlaveSimProcess sim(fixture.exeFolder());
    // Slaves 1 and 10 are named outright, while 3 and 7 come in through their own options. The
    // delay of 180 for slave 7 is longer than the timeout of 100 set below, which makes it the
    // late one.
    sim.start(
        {"--baud", "19200", "--slave", "1", "--exception", "3:0-0=2", "--delay", "7=180", "--slave", "10"});
    SlaveScanDialog dialog(fixture.state().Lang_Table);
    TrialLine line;
    line.baud = 19200;
    line.timeoutMs = 100;
    dialog.setLine(sim.port(), line);
    // Only the upper end is set; the lower one keeps the dialog's own default.
    dialog.findChild<QSpinBox *>("E_To")->setValue(12);
    QEventLoop loop;
    QObject::connect(&dialog.scan(), &SlaveScan::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.findChild<QPushButton *>("Btn_Start")->click();
    // As in runToEnd(), a scan that has already ended must not enter the loop, or it would sit
    // there until the 30 s timer.
    if (dialog.scan().isRunning())
        loop.exec();
    QApplication::processEvents();
    return dialog.grab();
}

// Send Request after a read of two holding registers.
QPixmap trialSendRequest(ShellFixture &fixture)
{
    SlaveSimProcess sim(fixture.exeFolder());
    // The slave number and baud rate here have to agree with those given to the dialog below, or
    // the request gets no proper reply.
    sim.start({"--baud", "19200", "--slave", "5"});
    TypedRequestDialog dialog(fixture.state().Lang_Table);
    TrialLine line;
    line.baud = 19200;
    line.timeoutMs = 100;
    dialog.setLine(sim.port(), line);
    dialog.findChild<QSpinBox *>("E_Slave")->setValue(5);
    dialog.findChild<QSpinBox *>("E_Address")->setValue(100);
    // Slave 5, address 100, count 2; the kind of request is left as the dialog presets it.
    dialog.findChild<QSpinBox *>("E_Count")->setValue(2);
    QEventLoop loop;
    QObject::connect(&dialog.request(), &TypedRequest::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.findChild<QPushButton *>("Btn_Send")->click();
    // The same guard against a request that ended during the click.
    if (dialog.request().isRunning())
        loop.exec();
    // Lets the dialog handle what is still queued before the picture is taken; it and the
    // simulator are destroyed on return, after the grab.
    QApplication::processEvents();
    return dialog.grab();
}
