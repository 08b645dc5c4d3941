/*
 * Writes a demo configuration, opens it in the monitor window and puts that window on a simulated
 * serial line between a polling master and a simulated slave device. The master is a BusTrial, and
 * modbus-line-sim joins its port, the monitor's port and the slave's port. The monitor listens for
 * about four seconds, then everything is stopped, the window is grabbed and the configuration that
 * was open before is opened again. start() of the fixture must have run, since its window and
 * state are used.
 */
#include "MonitorShots.h"

#include "BusTrial.h"
#include "ConfigurationFolders.h"
#include "ShellFixture.h"
#include "SlaveSimProcess.h"
#include "TFGatewrightFirmWare.h"
#include "TFMonitor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

// Kept as text because the values go unchanged into the XML attributes. The third row matters to
// the picture: slave 2, address 505 falls in the range the simulator is told to refuse.
const char *const monitorRequests[][7] = {
    // COB, slave, address, type, count, cyclic, mnemonic
    {"0x181", "1", "100", "2", "2", "100", "Temperature"}, {"0x182", "1", "0", "0", "16", "200", "Valves"},
    {"0x183", "2", "505", "3", "1", "300", "Alarm code"},  {"0x184", "3", "0", "2", "1", "500", "Level"},
    {"0x185", "4", "0", "3", "4", "100", "Flow"},
};

void writeLineDemo(ShellFixture &fixture, const QString &folder)
{
    fixture.makeFolder(folder + QStringLiteral("/bin"));
    fixture.writeFile(
        folder + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><ModbusM_Serial>1</ModbusM_Serial><ModbusM_Baudrate>4</ModbusM_Baudrate>"
        "<ModbusM_Parity>2</ModbusM_Parity><ModbusM_Time_Out>150</ModbusM_Time_Out>"
        "<ModbusM_Delay_Cyclic>10</ModbusM_Delay_Cyclic></General_Parameter><!--SW_VERSION = 1.105-->");
    QByteArray rows = "<COB_Request>";
    // The table columns fill %1 to %7 in order; the attributes the table does not hold are the
    // same for each row.
    for (const auto &row : monitorRequests)
        rows +=
            QStringLiteral("<row COB=\"%1\" CAN_Type=\"0\" ID_Modbus=\"%2\" Address_Word=\"%3\" Type=\"%4\" "
                           "Quantity=\"%5\" Float_To_Int=\"N\" Mol_Fact=\"1\" CycTime=\"%6\" Max_Error=\"0\" "
                           "Mnemonic=\"%7\"/>")
                .arg(row[0], row[1], row[2], row[3], row[4], row[5], row[6])
                .toUtf8();
    fixture.writeFile(folder + QStringLiteral("/COB_Request.xml"),
                      rows + "</COB_Request><!--SW_VERSION = 1.105-->");
    fixture.writeFile(
        folder + QStringLiteral("/COB_Setting.xml"),
        "<COB_Request><row COB=\"0x201\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"10\" Type=\"1\" "
        "Quantity=\"2\" Mnemonic=\"Set points\"/></COB_Request><!--SW_VERSION = 1.105-->");
}

// Waits in an event loop instead of sleeping, so that timers, port traffic and repaints in this
// process go on meanwhile.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QPixmap monitorWindow(ShellFixture &fixture)
{
    auto *monitor = fixture.window().findChild<TFMonitor *>();
    // A value set from outside wins; otherwise the tools are looked for in the bin folder beside
    // the one this program runs from.
    if (qEnvironmentVariableIsEmpty("GW_BIN_DIR"))
        qputenv("GW_BIN_DIR", QDir(QCoreApplication::applicationDirPath()).filePath("../bin").toLocal8Bit());
    writeLineDemo(fixture, QStringLiteral("PROJECTS/Line Demo"));
    ConfiguratorState &state = fixture.state();
    // Remembered so that the last step can reopen it and later pictures do not start from the
    // demo.
    const QString open = state.Project_Name;
    ConfigurationFolders::open(state, QStringLiteral("Line Demo"));
    // An empty list stands in for the machine's real ports, which differ from one machine to
    // another; the port is typed in below.
    monitor->setPortLister([] { return QList<SerialPortEntry>(); });
    monitor->Load();
    monitor->show();

    SlaveSimProcess sim(fixture.exeFolder());
    // The options answer the table: slave 1 holds 215 and 40 from address 100 for the first row,
    // and 500-509 on slave 2 covers the third row's 505.
    sim.start(
        {"--baud", "19200", "--parity", "E", "--set", "1:holding:100=215,40", "--exception", "2:500-509=2"});
    QProcess line;
    const QString master = fixture.path(QStringLiteral("ttyMASTER"));
    const QString listener = fixture.path(QStringLiteral("ttyMONITOR"));
    line.start(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(QStringLiteral("modbus-line-sim")),
               {"--baud", "19200", "--end", master, "--end", listener, "--join", sim.port()});
    // Waits for the first output of the line simulator, at most 5 s, before its two ends are used.
    line.waitForReadyRead(5000);

    monitor->findChild<QComboBox *>("CB_COM_Port")->setEditText(listener);
    // The monitor starts before the master, so the first requests are not missed.
    monitor->findChild<QPushButton *>("Btn_Start")->click();
    // The master leaves row 4 out, as a device with another image would.
    TrialPlan plan = TrialPlan::fromFolder(state.Path_Configuration, state.Lang_Table);
    // Rows count from 0, so index 3 is the fourth one, "Level" in the table.
    plan.rows[3].skipText = QStringLiteral("left out");
    BusTrial trial;
    trial.setPlan(plan);
    trial.setLine(plan.line);
    trial.startCyclic(master, 6000);
    wait(4000);
    // Monitor and master stop before the line and the slave, so neither loses its port while still
    // at work.
    monitor->findChild<QPushButton *>("Btn_Stop")->click();
    trial.stop();
    line.terminate();
    line.waitForFinished(5000);
    sim.stop();
    // Lets updates still queued reach the window before it is grabbed.
    QApplication::processEvents();
    const QPixmap result = monitor->grab();
    monitor->hide();
    ConfigurationFolders::open(state, open);
    return result;
}
