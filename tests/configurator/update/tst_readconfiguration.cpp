/*
 * Drives the dialog's reading of a configuration from the device: a tool writes two bank images to
 * a folder, they become a new configuration, and the dialog closes with it open. FakeRunner takes
 * the place of the tool and plays prepared output from the event loop; the last test uses the real
 * tool and a simulated device. init() composes the images the device is said to hold, and tests
 * compare them with images composed again from what was read. The panel creates the runners
 * itself, so what they were given is kept in static members.
 */
#include "ConfigurationFixture.h"
#include "ConfiguratorState.h"
#include "ImageComposer.h"
#include "ImageSource.h"
#include "MessageBox.h"
#include "ReadConfigurationPanel.h"
#include "SimDevice.h"
#include "TFBoot.h"
#include "ToolProcess.h"
#include "ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Stands in for ser-update --read-image: reports progress the way the tool prints it, a step
// at a time from the event loop, then writes the image it was given and ends with exitCode.
class FakeRunner : public ToolRunner {
public:
    // What one read is to do. The images are written when exitCode is 0. With endsByItself false
    // the read hangs after its last line until stop() is called, which the cancel test needs.
    struct Script {
        QByteArray bank1;
        QByteArray bank2;
        int exitCode = 0;
        QString errorOutput;
        bool endsByItself = true;
    };

    explicit FakeRunner(const Script &script) : m_script(script) {}

    // The seven lines come at 20, 40 and so on to 140 ms, and the end at 160 ms. The timers have
    // the runner as context, so they lapse if it is destroyed earlier.
    void start(const QString &program, const QStringList &arguments) override
    {
        startedProgram = program;
        startedArguments = arguments;
        const QStringList lines{"INIT: OK", "BANK 1: Read in Progress...", "50%",
                                "100%",     "BANK 1: OK (1 records)",      "BANK 2: Read in Progress...",
                                "100%"};
        for (int i = 0; i < lines.size(); ++i)
            QTimer::singleShot(20 * (i + 1), this, [this, line = lines.at(i)] { emit outputLine(line); });
        if (m_script.endsByItself)
            QTimer::singleShot(20 * (lines.size() + 1), this, [this] { end(); });
    }

    // Reports the end 10 ms later and not from inside the call, as a process that has to be ended
    // would. Meant for scripts with endsByItself false: otherwise end() is scheduled too and would
    // emit finished as well.
    void stop() override
    {
        stopped = true;
        QTimer::singleShot(10, this,
                           [this] { emit finished(1, QStringLiteral("Reading cancelled"), QString()); });
    }

    // Static, so a test can read them without holding the runner, even after it is gone. init()
    // resets the arguments and the flag, since they outlive a test.
    inline static QString startedProgram;
    inline static QStringList startedArguments;
    inline static bool stopped = false;

private:
    void end()
    {
        if (m_script.exitCode == 0) {
            // The arguments are port, --read-image and folder, so the third one says where the
            // images go.
            const QDir folder(startedArguments.value(2));
            writeFile(folder.filePath("bank1.bin"), m_script.bank1);
            writeFile(folder.filePath("bank2.bin"), m_script.bank2);
        }
        emit finished(m_script.exitCode, m_script.errorOutput, QString());
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    Script m_script;
};

} // namespace

// The update dialog's "Read Configuration from Device" against a runner that stands in for the tool.
class TestReadConfiguration : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsIntoANewConfigurationAndOpensIt();
    void failuresShowTheReasonAndLeaveNothing_data();
    void failuresShowTheReasonAndLeaveNothing();
    void newConfigurationRules_data();
    void newConfigurationRules();
    void noPortChosen();
    void cancelStopsTheRead();
    void readsTheSimulatorEndToEnd();

private:
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }
    ReadConfigurationPanel *panel() const { return dialog->findChild<ReadConfigurationPanel *>("P_Read"); }
    void useRunner(const FakeRunner::Script &script);
    void startRead(const QString &name);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ConfiguratorState> state;
    std::unique_ptr<TFBoot> dialog;
    QList<SerialPortEntry> ports;
    // The images composed in init(), both the input of the fake read and the measure for its
    // result.
    QByteArray bank1;
    QByteArray bank2;
    // Counts how often the panel asked for a name, to show that it is not asked without a port.
    int namesAsked = 0;
};

void TestReadConfiguration::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    state = std::make_unique<ConfiguratorState>();
    state->setExeFolder(folder->path());
    // The project that is open before the read. It also gives newConfigurationRules() an existing
    // name to clash with.
    QVERIFY(QDir().mkpath(state->projectFolder("My Plant") + "/bin"));
    state->Path_Configuration = state->projectFolder("My Plant");
    state->Project_Name = "My Plant";
    state->Lang_Table.Fill_Default_Language();
    ports = {{QStringLiteral("ttyS0"), QStringLiteral("/dev/ttyS0")}};
    // The function that would run the updater returns an empty result, so no test can start a real
    // update from this dialog.
    dialog = std::make_unique<TFBoot>(*state, [](const QString &, const QString &, const QStringList &, int) {
        return UpdaterProcess::Result();
    });
    // Reads the member when called, so a test can change the ports after the dialog has been made.
    dialog->setPortLister([this] { return ports; });
    MessageBox::scriptAnswers();
    FakeRunner::startedArguments.clear();
    FakeRunner::stopped = false;
    namesAsked = 0;

    // The image the device "holds": a configuration composed the usual way.
    const QString source = folder->filePath("source");
    QVERIFY(QDir().mkpath(source));
    ConfigurationFixture config(source);
    config.writeParGen("CAN_Baud=7;ModbusM_Baudrate=4");
    config.writeRequests({ConfigurationFixture::requestRow("Mnemonic=Boiler")});
    config.writeSettings({ConfigurationFixture::settingRow()});
    QVERIFY(ImageComposer::composeConfiguration(source).ok);
    // The bank files exist once composeConfiguration() has run, so they are read after it.
    bank1 = config.readFile(config.binPath("bank1.bin"));
    bank2 = config.readFile(config.binPath("bank2.bin"));
}

void TestReadConfiguration::cleanup()
{
    // The dialog was built on *state and the state points into the folder, so they are taken down
    // in this order.
    dialog.reset();
    state.reset();
    folder.reset();
    MessageBox::stopScripting();
}

void TestReadConfiguration::useRunner(const FakeRunner::Script &script)
{
    // The script is captured by value, because the factory is called later, when the test's
    // temporary is gone.
    panel()->setRunnerFactory([script] { return std::make_unique<FakeRunner>(script); });
}

// Sets the answer to the name question, shows the dialog and clicks. The read goes on in the event
// loop after this returns, so callers wait for its outcome with QTRY macros.
void TestReadConfiguration::startRead(const QString &name)
{
    panel()->setNameAsker([this, name](QWidget *) {
        ++namesAsked;
        return std::optional<QString>(name);
    });
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    button("Btn_Read_Config")->click();
}

void TestReadConfiguration::readsIntoANewConfigurationAndOpensIt()
{
    useRunner({bank1, bank2, 0, {}, true});
    startRead("Recovered");
    // The read runs while the window stays live: progress shows and the other actions wait.
    auto *bar = dialog->findChild<QProgressBar *>("PB_Read");
    // Percentages come from 60 ms on and the fake ends at 160 ms; the checks that follow hold
    // while the read is still under way.
    QTRY_VERIFY(bar->isVisible() && bar->value() >= 25);
    QVERIFY(!button("Btn_Update")->isEnabled());
    QVERIFY(!button("Btn_Read_Config")->isEnabled());
    QVERIFY(!dialog->findChild<QLabel *>("L_Read_Status")->text().isEmpty());

    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(FakeRunner::startedProgram, QDir(state->Path_Exe).filePath("ser-update"));
    QCOMPARE(FakeRunner::startedArguments.mid(0, 2), (QStringList{"/dev/ttyS0", "--read-image"}));
    // The folder the tool wrote its images to is removed once they have been used.
    QVERIFY(!QFileInfo::exists(FakeRunner::startedArguments.value(2)));

    QCOMPARE(state->Project_Name, QStringLiteral("Recovered"));
    QCOMPARE(state->Path_Configuration, state->projectFolder("Recovered"));
    QCOMPARE(state->Path_Device_Read, state->projectFolder("Recovered")); // offered to the next report
    // Composing the new configuration must give the same bytes as the device held, which shows
    // that reading it back lost nothing.
    const ImageSource::Image again = ImageSource::compose(state->Path_Configuration);
    QCOMPARE(again.bank1, bank1);
    QCOMPARE(again.bank2, bank2);
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Information});
    const QString shown = MessageBox::shownTexts().value(0);
    QVERIFY2(shown.startsWith(state->Lang_Table[873] + "\nRecovered"), qPrintable(shown));
    QVERIFY(shown.contains(state->Lang_Table[874]));
}

void TestReadConfiguration::failuresShowTheReasonAndLeaveNothing_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorOutput");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("reason");
    // Text 871 stands for a tool that ended with an error, 872 for images that were read but do
    // not make a configuration.
    QTest::newRow("no configuration")
        << 7 << "No configuration in the device: bank 1 is erased (all bytes FF)." << false << 871
        << "bank 1 is erased";
    // The reason is on the second line of the output, so showing the first line would not be
    // enough.
    QTest::newRow("device not found")
        << 4 << "INIT: Device Not Found\nPermission denied" << false << 871 << "Permission denied";
    QTest::newRow("not a configuration") << 0 << "" << true << 872 << "bank2.bin offset 0x009: record 1";
}

void TestReadConfiguration::failuresShowTheReasonAndLeaveNothing()
{
    QFETCH(int, exitCode);
    QFETCH(QString, errorOutput);
    QFETCH(bool, damaged);
    QFETCH(int, message);
    QFETCH(QString, reason);
    QByteArray image2 = bank2;
    if (damaged)
        image2[9] = char(9);
    useRunner({bank1, image2, exitCode, errorOutput, true});
    startRead("Recovered");
    QTRY_COMPARE(MessageBox::shownTexts().size(), 1);
    QCOMPARE(MessageBox::shownKinds().first(), MessageBox::Kind::Error);
    const QString shown = MessageBox::shownTexts().first();
    QVERIFY2(shown.startsWith(state->Lang_Table[message] + '\n'), qPrintable(shown));
    QVERIFY2(shown.contains(reason), qPrintable(shown));
    QVERIFY(dialog->isVisible());
    QVERIFY(button("Btn_Update")->isEnabled());
    // The folder for the new configuration is made before the read ends, so a failure has to
    // remove it again.
    QVERIFY(!QFileInfo::exists(state->projectFolder("Recovered")));
    QCOMPARE(state->Project_Name, QStringLiteral("My Plant"));
}

void TestReadConfiguration::newConfigurationRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("message");
    QTest::newRow("empty") << "" << 107;
    QTest::newRow("forbidden character") << "a/b" << 105;
    // init() made "My Plant". The names clash even on a file system that tells upper from lower
    // case.
    QTest::newRow("exists in another case") << "my plant" << 106;
}

void TestReadConfiguration::newConfigurationRules()
{
    QFETCH(QString, name);
    QFETCH(int, message);
    useRunner({bank1, bank2, 0, {}, true});
    startRead(name);
    // Compared without waiting: a bad name is refused within the click, before a runner is
    // started.
    QCOMPARE(MessageBox::shownTexts(), QStringList{state->Lang_Table[message]});
    QVERIFY(FakeRunner::startedArguments.isEmpty());
    QVERIFY(button("Btn_Read_Config")->isEnabled());
}

void TestReadConfiguration::noPortChosen()
{
    // The dialog already exists, so it has to ask the lister again to notice that the ports are
    // gone.
    ports.clear();
    useRunner({bank1, bank2, 0, {}, true});
    startRead("Recovered");
    QCOMPARE(MessageBox::shownTexts(), QStringList{state->Lang_Table[870]});
    // The port is checked first, so nobody types a name for a read that cannot start.
    QCOMPARE(namesAsked, 0);
    QVERIFY(FakeRunner::startedArguments.isEmpty());
}

void TestReadConfiguration::cancelStopsTheRead()
{
    useRunner({bank1, bank2, 0, {}, false});
    startRead("Recovered");
    QTRY_VERIFY(!FakeRunner::startedArguments.isEmpty());
    // Shows that the folder exists during the read, without which its absence at the end would
    // prove nothing.
    QVERIFY(QFileInfo(state->projectFolder("Recovered")).isDir());
    button("Btn_Cancel")->click();
    // stop() is called within the click, while the message follows when the runner reports its end
    // 10 ms later.
    QVERIFY(FakeRunner::stopped);
    QTRY_COMPARE(MessageBox::shownTexts(), QStringList{state->Lang_Table[876]});
    // The dialog stays open for another try; the folder made for the read is gone.
    QVERIFY(dialog->isVisible());
    QVERIFY(!QFileInfo::exists(state->projectFolder("Recovered")));
    QVERIFY(button("Btn_Read_Config")->isEnabled());
}

void TestReadConfiguration::readsTheSimulatorEndToEnd()
{
    // The real ser-update beside the configurator, against bootloader-sim holding the image.
    const QString bin = qEnvironmentVariable("GW_BIN_DIR");
    // The panel looks for ser-update in this folder. No runner factory is set here, so the panel's
    // own runner is used.
    state->Path_Exe = bin;
    SimDevice sim(folder->path());
    QVERIFY2(sim.start(), qPrintable(sim.problem()));
    // Puts the images into the simulated device first. Just PW is asked for, so the firmware path
    // is a mere placeholder.
    const ToolProcess::Run update = ToolProcess::run(
        "ser-update", {sim.port(), "NO", "NO", "PW", "NO", "unused.sim", folder->filePath("source/bin/")});
    QVERIFY2(update.exitCode == 0, qPrintable(update.err));

    // Replaces the made-up port from init() with the simulator's before startRead() shows the
    // dialog.
    ports = {{QStringLiteral("ttySIM"), sim.port()}};
    startRead("From Device");
    // The real transfer takes its time, hence a limit far above the default of QTRY_VERIFY.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 60000);
    QVERIFY(sim.stop());
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Information});
    QCOMPARE(state->Project_Name, QStringLiteral("From Device"));
    const ImageSource::Image again = ImageSource::compose(state->Path_Configuration);
    QCOMPARE(again.bank1, bank1);
    QCOMPARE(again.bank2, bank2);
}

#include "TestEntry.h"
QTEST_MAIN(TestReadConfiguration)
#include "tst_readconfiguration.moc"
