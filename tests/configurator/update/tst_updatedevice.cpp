/*
 * Drives the configurator's main window in a program folder of its own and follows the
 * Btn_CreateBin click through the update dialog to the started updater. Because the dialog is
 * modal, a test hands its actions to ModalDriver before the click and checks them after the click
 * has returned. Two tests link a probe under the updater's name to see what it is given or how the
 * wait looks, one leaves the program out, and one runs the real updater against a simulated
 * device. Each test gets a new shell from init().
 */
#include "ConfigurationFixture.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "SettingsFile.h"
#include "ShellFixture.h"
#include "SimDevice.h"
#include "TFBoot.h"
#include "TFGatewrightFirmWare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Compared with the last frame the simulator recorded, so it has to match the text form that
// SimDevice gives its frames.
const QString startFrame = QStringLiteral("000000004100");

// With GW_BIN_DIR unset the name comes out relative to the working directory, which is why the
// end-to-end test checks that its files exist before it copies them.
QString binFile(const QString &name)
{
    return QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(name);
}

// A file that cannot be opened and an empty file both give an empty array, so callers that rely on
// content check the size or the decoded values.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QFile::copy does not overwrite, so the target must not exist yet. The owner's read and execute
// bits are added to the permissions the copy already has, so that it can be started.
bool copyProgram(const QString &from, const QString &to)
{
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner | QFile::ReadOwner);
}

void clickIn(QWidget *window, const char *name)
{
    // A missing button is recorded as a failure, but QVERIFY2 returns from this helper only; the
    // calling test runs on.
    auto *button = window->findChild<QAbstractButton *>(name);
    QVERIFY2(button, name);
    button->click();
}

// True while the process holds the file open; reads the process's descriptors in /proc.
bool holdsOpen(qint64 pid, const QString &canonicalTarget)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed because a descriptor of a terminal links to a device, which the other
    // filters leave out.
    const QFileInfoList entries =
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The links in /proc name the real device, so the caller must pass a path with its own
        // links already resolved.
        if (entry.symLinkTarget() == canonicalTarget)
            return true;
    }
    // A process that has ended has no entries to list and so counts as not holding the file.
    return false;
}

// Watches the updater that the configurator started: once it has opened the simulator's port
// and closed it again, its automatic run is over, and it is closed as a user would close it.
class UpdaterWatch {
public:
    // The port has to exist already, since canonicalFilePath() gives an empty path for a missing
    // file. The minute starts here and not when the updater starts.
    UpdaterWatch(QObject *owner, const QString &port)
        : owner(owner), terminal(QFileInfo(port).canonicalFilePath()), deadline(60000)
    {
        // The timer only fires while events are processed, which is the case during the
        // configurator's wait for the updater. With the timer itself as context, the connection
        // ends together with the watch.
        QObject::connect(&poll, &QTimer::timeout, &poll, [this] { look(); });
        poll.start(10);
    }

    bool portOpened = false;
    bool portClosed = false;
    bool gaveUp = false;

private:
    void look()
    {
        auto *process = owner->findChild<QProcess *>(QStringLiteral("UpdaterProcess"));
        // Until the updater runs there is nothing to judge or to terminate, so the deadline is not
        // looked at either.
        if (!process || process->state() != QProcess::Running)
            return;
        const bool open = holdsOpen(process->processId(), terminal);
        // Once set, portOpened stays set, so a port not yet opened is not mistaken for a closed
        // one. Looks that find closed, open, open, closed leave portClosed false three times and
        // true at the fourth.
        portOpened = portOpened || open;
        portClosed = portOpened && !open;
        if (portClosed || deadline.hasExpired()) {
            gaveUp = !portClosed;
            poll.stop();
            // Ending the updater also ends the configurator's wait for it, whether the run was
            // over or the deadline had passed.
            process->terminate();
        }
    }

    QObject *owner;
    QString terminal;
    QDeadlineTimer deadline;
    QTimer poll;
};

} // namespace

class TestUpdateDevice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void choiceKeptThroughTheSettingsFile_data();
    void choiceKeptThroughTheSettingsFile();
    void missingUpdaterIsReported();
    void waitShowsItself();
    void updatesTheDeviceEndToEnd();

private:
    TFBoot *startWithPorts(const QList<SerialPortEntry> &ports);

    // Replaced by init() before each test and each data row, so no settings or folders carry over
    // between them.
    std::unique_ptr<ShellFixture> shell;
};

void TestUpdateDevice::init()
{
    shell = std::make_unique<ShellFixture>();
    QVERIFY(shell->isValid());
    MessageBox::scriptAnswers();
}

void TestUpdateDevice::cleanup()
{
    // The shell goes while message boxes are still scripted; scripting stops only afterwards.
    shell.reset();
    MessageBox::stopScripting();
    qunsetenv("GW_PROBE_OUT");
}

// Starts the configurator and replaces its port search with a fixed list, so the result does not
// depend on the machine's ports. Returns null if the window has no TFBoot, which callers must
// check.
TFBoot *TestUpdateDevice::startWithPorts(const QList<SerialPortEntry> &ports)
{
    TFGatewrightFirmWare &window = shell->start();
    auto *boot = window.findChild<TFBoot *>();
    // The list is captured by value because the lister is called after this function has returned.
    if (boot)
        boot->setPortLister([ports] { return ports; });
    return boot;
}

void TestUpdateDevice::choiceKeptThroughTheSettingsFile_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QStringList>("words");
    // The words stand for firmware write, firmware read back, configuration write and
    // configuration read back, in that order; a step not wanted keeps its place as NO.
    QTest::newRow("firmware, no read back") << 1 << false << QStringList{"FW", "NO", "NO", "NO"};
    QTest::newRow("configuration, read back") << 2 << true << QStringList{"NO", "NO", "PW", "PR"};
    QTest::newRow("both, no read back") << 0 << false << QStringList{"FW", "NO", "PW", "NO"};
}

void TestUpdateDevice::choiceKeptThroughTheSettingsFile()
{
    QFETCH(int, option);
    QFETCH(bool, readBack);
    QFETCH(QStringList, words);

    shell->makeFolder("PROJECTS/Plant Room/bin");
    ConfigurationFixture(shell->path("PROJECTS/Plant Room"))
        .writeRequests({ConfigurationFixture::requestRow()});
    shell->writeSettings("Plant Room");
    // The probe takes the updater's place under its expected name, so the configurator starts it
    // the usual way. It writes the arguments it received as a JSON array to the file named in
    // GW_PROBE_OUT.
    QVERIFY(QFile::link(PROBE_PATH, shell->path("SER_40723_Update")));
    const QString out = shell->path("arguments.json");
    qputenv("GW_PROBE_OUT", out.toLocal8Bit());

    TFBoot *boot = startWithPorts({{"ttyS2", "/dev/ttyS2"}});
    QVERIFY(boot);
    ModalDriver driver;
    driver.onNextModal([&](QWidget *modal) {
        modal->findChild<QComboBox *>("CB_Update_Options")->setCurrentIndex(option);
        modal->findChild<QCheckBox *>("CB_Update_Option_Read_Back")->setChecked(readBack);
        clickIn(modal, "Btn_Update");
    });
    clickIn(&shell->window(), "Btn_CreateBin");
    QVERIFY(driver.wasServed());

    const QJsonArray received = QJsonDocument::fromJson(contentOf(out)).array();
    QStringList arguments;
    for (const QJsonValue &value : received)
        arguments << value.toString();
    // The first row thus expects seven arguments: /dev/ttyS2, FW, NO, NO, NO and the two paths.
    // "Plant Room" must arrive in one piece despite its blank, and the bin folder keeps its
    // closing slash.
    const QStringList paths{shell->path("MASTER/sim40723.sim"), shell->path("PROJECTS/Plant Room/bin/")};
    QCOMPARE(arguments, QStringList{"/dev/ttyS2"} + words + paths);

    // The settings file is read only after the configurator has been stopped, and the next start
    // below reads the same folder.
    shell->stop();
    ConfiguratorState stored;
    SettingsFile::decode(shell->readFile("Gatewright.xml"), stored);
    QCOMPARE(stored.Update_Option, option);
    QCOMPARE(stored.Read_Back, readBack);

    // The next run shows the same choice.
    QVERIFY(startWithPorts({{"ttyS2", "/dev/ttyS2"}}));
    // Both start values differ from what the row expects, so a handler that never ran cannot pass
    // the comparison.
    int shownOption = -1;
    bool shownReadBack = !readBack;
    driver.onNextModal([&](QWidget *modal) {
        shownOption = modal->findChild<QComboBox *>("CB_Update_Options")->currentIndex();
        shownReadBack = modal->findChild<QCheckBox *>("CB_Update_Option_Read_Back")->isChecked();
    });
    clickIn(&shell->window(), "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    QCOMPARE(shownOption, option);
    QCOMPARE(shownReadBack, readBack);
}

void TestUpdateDevice::waitShowsItself()
{
    // While the updater runs: a busy cursor over the configurator and the dialog's waiting text.
    shell->makeFolder("PROJECTS/Plant Room/bin");
    ConfigurationFixture(shell->path("PROJECTS/Plant Room"))
        .writeRequests({ConfigurationFixture::requestRow()});
    shell->writeSettings("Plant Room");
    QVERIFY(QFile::link(PROBE_PATH, shell->path("SER_40723_Update")));
    qputenv("GW_PROBE_SLEEP_MS", "600");
    // cleanup() does not clear this variable, and a failed check leaves the test early, so the
    // guard removes it on every way out.
    const auto unset = qScopeGuard([] { qunsetenv("GW_PROBE_SLEEP_MS"); });

    TFBoot *boot = startWithPorts({{"ttyS2", "/dev/ttyS2"}});
    QVERIFY(boot);
    QList<Qt::CursorShape> cursors;
    QStringList waitTexts;
    QTimer look;
    // Samples can only be taken if the configurator keeps processing events during the wait. A
    // missing override cursor is noted as an arrow and a hidden label as an empty text, so the
    // waiting text counts only while it is visible.
    connect(&look, &QTimer::timeout, this, [&] {
        const QCursor *cursor = QApplication::overrideCursor();
        cursors << (cursor ? cursor->shape() : Qt::ArrowCursor);
        const auto *wait = boot->findChild<QLabel *>("L_Wait");
        waitTexts << (wait->isVisible() ? wait->text() : QString());
    });
    ModalDriver driver;
    driver.onNextModal([&](QWidget *modal) {
        // Sampling covers just the click, which returns when the wait is over.
        look.start(50);
        clickIn(modal, "Btn_Update");
        look.stop();
        modal->close();
    });
    clickIn(&shell->window(), "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    // A 600 ms run looked at every 50 ms gives about 12 samples; asking for 3 leaves room for a
    // slow machine.
    QVERIFY(cursors.size() >= 3);
    QVERIFY(cursors.contains(Qt::BusyCursor));
    QVERIFY(waitTexts.contains("Waiting for the updater \u2014 close its window to come back here"));
    QVERIFY2(!QApplication::overrideCursor(), "the cursor is back once the wait is over");
    QVERIFY(!boot->findChild<QLabel *>("L_Wait")->isVisible());
}

// No program is put into the folder here, so the start must fail with one error box that names the
// full path, and the dialog must stay open for another try.
void TestUpdateDevice::missingUpdaterIsReported()
{
    shell->makeFolder("PROJECTS/Plant/bin");
    shell->writeSettings("Plant");
    QVERIFY(startWithPorts({{"ttyS0", "/dev/ttyS0"}}));
    ModalDriver driver;
    bool openAfterwards = false;
    driver.onNextModal([&](QWidget *modal) {
        clickIn(modal, "Btn_Update");
        openAfterwards = modal->isVisible();
    });
    clickIn(&shell->window(), "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    QVERIFY(openAfterwards);
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    // value(0) gives an empty text when no box was shown, where indexing would be out of range.
    const QString message = MessageBox::shownTexts().value(0);
    QVERIFY2(message.contains(shell->path("SER_40723_Update")) && message.contains("does not exist"),
             qPrintable(message));
}

void TestUpdateDevice::updatesTheDeviceEndToEnd()
{
#ifndef GW_UPDATER_BUILT
    QSKIP("SER_40723_Update is not part of this build");
#endif
    QVERIFY2(QFile::exists(binFile("SER_40723_Update")), qPrintable(binFile("SER_40723_Update")));
    QVERIFY2(QFile::exists(SimDevice::binary()), qPrintable(SimDevice::binary()));

    // A program folder of its own with the updater and the shipped firmware sample beside it.
    QVERIFY(copyProgram(binFile("SER_40723_Update"), shell->path("SER_40723_Update")));
    shell->makeFolder("MASTER");
    QVERIFY(QFile::copy(binFile("MASTER/sim40723.sim"), shell->path("MASTER/sim40723.sim")));
    const QByteArray firmware = contentOf(shell->path("MASTER/sim40723.sim"));
    // Also catches a failed read: with an empty array the later comparison with the device's
    // memory would compare nothing.
    QVERIFY(firmware.size() > 1024);

    // A configuration with all three files.
    shell->makeFolder("PROJECTS/Plant Room/bin");
    const ConfigurationFixture configuration(shell->path("PROJECTS/Plant Room"));
    configuration.writeParGen("CAN_Baud=7;CAN_EN_HB=1;CAN_COB_Time=500;CAN_COB_HB=0x701;CAN_COB_Type_HB=0;"
                              "CAN_NB_HB=1;CAN_Data_HB=05;ModbusM_Serial=1;ModbusM_Baudrate=7;"
                              "ModbusM_Parity=0;ModbusM_Time_Out=250;ModbusM_Delay_Cyclic=10");
    configuration.writeRequests({ConfigurationFixture::requestRow(),
                                 ConfigurationFixture::requestRow("COB=0x182;ID_Modbus=2;Quantity=4")});
    configuration.writeSettings({ConfigurationFixture::settingRow()});
    shell->writeSettings("Plant Room");

    SimDevice device(shell->path("device"));
    QVERIFY2(device.start(), qPrintable(device.problem()));
    TFBoot *boot = startWithPorts({{"ttySIM", device.port()}});
    QVERIFY(boot);

    ModalDriver driver;
    // Declared outside the handler so that its findings can still be read after the dialog is
    // gone.
    std::unique_ptr<UpdaterWatch> watch;
    driver.onNextModal([&](QWidget *modal) {
        modal->findChild<QComboBox *>("CB_Update_Options")->setCurrentIndex(0);
        modal->findChild<QCheckBox *>("CB_Update_Option_Read_Back")->setChecked(true);
        // The watch must exist before the click, because the click returns only when the updater
        // has ended, and ending it is the watch's task.
        watch = std::make_unique<UpdaterWatch>(&shell->window(), device.port());
        clickIn(modal, "Btn_Update");
    });
    clickIn(&shell->window(), "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    QVERIFY(watch);
    QVERIFY2(watch->portOpened, "the updater never opened the simulator's port");
    QVERIFY2(!watch->gaveUp, "the updater did not close the port within a minute");
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
    QVERIFY2(device.stop(), qPrintable(device.problem()));

    const QString bin = shell->path("PROJECTS/Plant Room/bin/");
    const QByteArray bank1 = contentOf(bin + "bank1.bin");
    const QByteArray bank2 = contentOf(bin + "bank2.bin");
    QCOMPARE(bank1.size(), 2048);
    QCOMPARE(bank2.size(), 3 * 32);
    // Each image is compared from its own start address over its full length; bank2, with 96
    // bytes, covers 0x50000 to 0x5005F.
    QCOMPARE(device.program(0x8000, int(firmware.size())), firmware);
    QCOMPARE(device.program(0x68000, int(bank1.size())), bank1);
    QCOMPARE(device.program(0x50000, int(bank2.size())), bank2);
    // last() must not be called on an empty list, so this check has to come first.
    QVERIFY(!device.frames().isEmpty());
    QCOMPARE(device.frames().last(), startFrame);
    // The read-back copies are gone.
    QCOMPARE(QDir(shell->path("MASTER")).entryList({"*.b79"}, QDir::Files), QStringList{});
    QCOMPARE(QDir(bin).entryList({"*.b79"}, QDir::Files), QStringList{});
}

#include "TestEntry.h"
QTEST_MAIN(TestUpdateDevice)
#include "tst_updatedevice.moc"
