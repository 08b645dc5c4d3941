/*
 * Runs the updater's window against the simulated device and checks what a user sees: texts,
 * colours, tool tips, questions, the progress bar and the exit code, together with the frames that
 * reached the device. The automatic tests build a window with makeWindow() and let runToEnd() open
 * it, which starts the update. The service tests take a window from initialisedServiceWindow(),
 * where the port is already initialised, and press its buttons by object name. Message boxes and
 * file dialogs are scripted from init() to cleanup(), so none waits for a user; a test that needs
 * certain answers must script them before the click or close that asks. Frames and memory are
 * compared once the simulator has been stopped.
 */
#include "AutoPanel.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "SimDevice.h"
#include "TFUpdate.h"
#include "TFprogress.h"
#include "Tarm_SER.h"
#include "UpdateFolder.h"
#include "UpdaterTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Colours as plain 0xRRGGBB, the form textColour() returns.
constexpr quint32 Lime = 0x00FF00;
constexpr quint32 Red = 0xFF0000;
constexpr quint32 Grey = 0x808080;

const QByteArray firmwareBytes = [] {
    QByteArray bytes(700, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}();
// Both banks are built with 2, so they match; mixedImagePairSendsNothing() puts a bank 1 built
// with 3 in place of this one.
const QByteArray bank1Bytes = UpdateFolder::bank1(2, 0x5A);
const QByteArray bank2Bytes = UpdateFolder::bank2(2, 0x21);

// Gives an empty array when the file cannot be opened, so a missing file fails a comparison with
// real contents but looks the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the colour the label's palette holds, not the painted pixels. The mask removes the alpha
// byte, which rgb() sets to 0xFF.
quint32 textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

} // namespace

// init() and cleanup() run around every data row, so each window meets its own folder, its own
// simulator and a fresh script for the dialogs.
class TestTFUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void automaticRun_data();
    void automaticRun();
    void startsOnlyOnceTheWindowOpens();
    void nothingRequested_data();
    void nothingRequested();
    void missingFile_data();
    void missingFile();
    void mixedImagePairSendsNothing();
    void deviceNotFound_data();
    void deviceNotFound();
    void progressBarMoves();
    void closingMidTransferCancels();
    void programEndedMidTransfer();
    void detailLine_data();
    void detailLine();
    void noAnswerIsToldWhileRetrying();
    void closeQuestion_data();
    void closeQuestion();
    void usageLineWithoutArguments();
    void serviceOptionShowsControls();

    void servicePanelStartsEmpty();
    void serviceInit_data();
    void serviceInit();
    void serviceOperation_data();
    void serviceOperation();
    void serviceDialogCancelled();
    void serviceNeedsAnOpenPort();
    void progressWindowCancel();
    void closingServiceWindowReleasesPort();
    void serviceAsksBeforeChanging_data();
    void serviceAsksBeforeChanging();
    void serviceReadThatFailsSavesNothing();
    void speaksTheLanguageItIsGiven_data();
    void speaksTheLanguageItIsGiven();
    void longVerdictFullyVisible();

private:
    // The window comes back unopened with the simulator's port and the files laid by init(), so
    // that a test can still set link settings or connect to widgets before the update starts.
    std::unique_ptr<TFUpdate> makeWindow(const QStringList &words);
    QStringList serviceFolderFiles() const;
    QStringList readBackFiles() const { return m_files.readBackFiles(); }
    // Finds a label by its object name and gives null when there is none. The callers use the
    // result directly, so a renamed label stops the test program rather than failing one row.
    QLabel *line(TFUpdate &window, const char *name) const;
    // Shows the window and waits for the automatic update to end.
    bool runToEnd(TFUpdate &window, int timeoutMs = 30000);
    // A service window with the controls shown and Init done on the simulator's port.
    std::unique_ptr<TFUpdate> initialisedServiceWindow();
    // Presses a button through its object name, without regard to whether it is visible.
    void click(TFUpdate &window, const char *button);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that it is destroyed before the directory it works in.
    std::unique_ptr<SimDevice> m_sim;
    UpdateFolder m_files;
    QString m_firmware;
    QString m_images;
};

void TestTFUpdate::initTestCase()
{
    QVERIFY2(QFile::exists(SimDevice::binary()), qPrintable(SimDevice::binary()));
}

void TestTFUpdate::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The service tests read into and write from this folder alone, so a listing of it shows any
    // file an operation left behind.
    QDir(m_dir->path()).mkpath("service");
    m_files = UpdateFolder();
    UpdateFolder &files = m_files;
    QVERIFY(files.lay(m_dir->path(), firmwareBytes, bank1Bytes, bank2Bytes));
    m_firmware = files.firmware();
    m_images = files.images();
    m_sim = std::make_unique<SimDevice>(m_dir->path());
    // Scripting must be on before a window exists: a real modal box would stop the test until
    // somebody answered it. Tests call this again to lay down their own answers.
    MessageBox::scriptAnswers();
    FileDialog::scriptAnswers({});
}

void TestTFUpdate::cleanup()
{
    // Also runs after a failed check, so that no scripted answer reaches the next test.
    UpdateFolder::restoreTemporary();
    MessageBox::stopScripting();
    FileDialog::stopScripting();
    m_sim.reset();
    m_dir.reset();
}

std::unique_ptr<TFUpdate> TestTFUpdate::makeWindow(const QStringList &words)
{
    const QStringList arguments = QStringList{m_sim->port()} + words + QStringList{m_firmware, m_images};
    auto window = std::make_unique<TFUpdate>(arguments);
    // Takes the program's own pauses out of the run. startsOnlyOnceTheWindowOpens() builds its
    // window by hand in order to keep them.
    window->setUpdateTiming(UpdateTiming::immediate());
    return window;
}

QStringList TestTFUpdate::serviceFolderFiles() const
{
    return QDir(m_dir->filePath("service")).entryList(QDir::Files);
}

QLabel *TestTFUpdate::line(TFUpdate &window, const char *name) const
{
    return window.findChild<QLabel *>(QLatin1String(name));
}

// False means either that the window refused to open, as it does when nothing was requested, or
// that the update did not end in time.
bool TestTFUpdate::runToEnd(TFUpdate &window, int timeoutMs)
{
    // Made before the window opens, since opening it is what sets the update going.
    QSignalSpy finished(&window, &TFUpdate::automaticUpdateFinished);
    if (!window.openWindow())
        return false;
    return finished.wait(timeoutMs);
}

void TestTFUpdate::click(TFUpdate &window, const char *button)
{
    auto *control = window.findChild<QPushButton *>(QLatin1String(button));
    // This QVERIFY2 leaves only the helper. The failure is recorded, but the calling test goes on,
    // without the click having happened.
    QVERIFY2(control, button);
    // click() does nothing on a disabled button, so a test that expects an effect also shows that
    // the button was enabled.
    control->click();
}

// ---- Automatic mode ----

void TestTFUpdate::automaticRun_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("frames");

    // Each row gives the texts expected in the INIT, firmware and image lines, then the kinds of
    // frame in the order sent.
    QTest::newRow("everything, read back")
        << QStringList{"FW", "FR", "PW", "PR"} << QStringList{"OK", "OK", "OK"}
        << QStringList{"W fw", "record", "R fw", "W b1", "R b1", "W b2", "R b2", "start"};
    // FR without FW asks for nothing: the firmware line says "Not Used" and no R fw is sent.
    QTest::newRow("image only, FR ignored")
        << QStringList{"NO", "FR", "PW", "NO"} << QStringList{"OK", "Not Used", "OK"}
        << QStringList{"W b1", "W b2", "start"};
    QTest::newRow("firmware only, lower-case words")
        << QStringList{"fw", "fr", "no", "no"} << QStringList{"OK", "OK", "Not Used"}
        << QStringList{"W fw", "record", "R fw", "start"};
}

void TestTFUpdate::automaticRun()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, frames);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto window = makeWindow(words);
    QVERIFY(runToEnd(*window));

    QCOMPARE(*window->result(), UpdateResult::Success);
    QCOMPARE(window->exitCode(), 0);
    const char *names[] = {"LInit", "LFirm", "LProj"};
    for (int row = 0; row < 3; ++row) {
        QLabel *status = line(*window, names[row]);
        QCOMPARE(status->text(), lines.at(row));
        // Only a part that was carried out turns lime; a line reading "Not Used" stays grey.
        QCOMPARE(textColour(status), status->text() == "OK" ? Lime : Grey);
    }
    // The outcome stays on the screen until the user closes the window.
    QVERIFY(window->isVisible());
    QVERIFY(window->link()->isClosed());
    QVERIFY(readBackFiles().isEmpty());

    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), frames);
    // toUpper() is for the row with lower-case words, which writes the firmware like the others
    // and has to be checked in the same way.
    if (words.at(0).toUpper() == "FW")
        QCOMPARE(m_sim->program(0x8000, firmwareBytes.size()), firmwareBytes);
    if (words.at(2) == "PW") {
        QCOMPARE(m_sim->program(0x68000, bank1Bytes.size()), bank1Bytes);
        QCOMPARE(m_sim->program(0x50000, bank2Bytes.size()), bank2Bytes);
    }
}

// Keeps the real pauses and checks both sides of the delayed start: nothing runs while the window
// is closed, and the run still waits a moment after it opens.
void TestTFUpdate::startsOnlyOnceTheWindowOpens()
{
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const QStringList arguments{m_sim->port(), "NO", "NO", "PW", "NO", m_firmware, m_images};
    TFUpdate window(arguments);
    // The program's own pauses, 300 ms before the start included.
    QCOMPARE(window.findChild<QWidget *>("Panel_Auto")->isVisibleTo(&window), true);
    QCOMPARE(window.findChild<QWidget *>("Panel_Button")->isVisibleTo(&window), false);
    QCOMPARE(window.size(), QSize(402, 270));
    QCOMPARE(window.windowTitle(), QString("RE40723 Serial Update"));
    // Longer than the 300 ms start pause, so a pause that began in the constructor would have run
    // out by now.
    QTest::qWait(400);
    QVERIFY2(!window.link(), "nothing runs before the window is shown");

    QSignalSpy finished(&window, &TFUpdate::automaticUpdateFinished);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(window.openWindow());
    QTRY_VERIFY_WITH_TIMEOUT(window.link(), 5000);
    // 250 and not 300 leaves room for a timer that fires slightly early, and still tells a delayed
    // start from an immediate one.
    QVERIFY2(clock.elapsed() >= 250, "the run waits for T_Avvio_Auto");
    QVERIFY(finished.wait(30000));
    QCOMPARE(window.exitCode(), 0);
    QCOMPARE(line(window, "LProj")->text(), QString("OK"));
}

// The second row matters most: read-backs alone are no work, because there is nothing written to
// compare them with.
void TestTFUpdate::nothingRequested_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("all NO") << QStringList{"NO", "NO", "NO", "NO"};
    QTest::newRow("read-backs without writes") << QStringList{"NO", "FR", "NO", "PR"};
    QTest::newRow("port only") << QStringList{};
}

void TestTFUpdate::nothingRequested()
{
    QFETCH(QStringList, words);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    QStringList arguments{m_sim->port()};
    // The row without words leaves out the files as well, so the window gets the port as its
    // single argument.
    if (!words.isEmpty())
        arguments += words + QStringList{m_firmware, m_images};
    TFUpdate window(arguments);
    window.setUpdateTiming(UpdateTiming::immediate());

    // openWindow() returns false after showing the error, and the window stays hidden; the caller
    // is left with exit code 3.
    QVERIFY(!window.openWindow());
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Error!!! No update must do into device."});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.exitCode(), 3);
    // Gives a start timer time to fire, so that an update begun in spite of the error would show
    // up as a link.
    QTest::qWait(500);
    QVERIFY2(!window.link(), "the port is never opened");
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QVERIFY(m_sim->frames().isEmpty());
}

// Exit code 5 stands for a failure in the firmware part and 6 for one in the image part, so the
// code follows the part whose file is missing.
void TestTFUpdate::missingFile_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("bank 1") << QStringList{"FW", "NO", "PW", "NO"} << "bin/bank1.bin"
                            << QStringList{"OK", "OK", "File Project not found"}
                            << QStringList{"W fw", "record"} << 6;
    // Nothing of the image is sent while a file of the pair is missing.
    QTest::newRow("bank 2") << QStringList{"NO", "NO", "PW", "PR"} << "bin/bank2.bin"
                            << QStringList{"OK", "Not Used", "File Project not found"} << QStringList{} << 6;
    // The firmware comes first, so the image line keeps "Waiting..." and no frame is sent at all.
    QTest::newRow("firmware") << QStringList{"FW", "FR", "PW", "PR"} << "MASTER/sim40723.sim"
                              << QStringList{"OK", "File Firmware not found", "Waiting..."} << QStringList{}
                              << 5;
}

void TestTFUpdate::missingFile()
{
    QFETCH(QStringList, words);
    QFETCH(QString, missing);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, frames);
    QFETCH(int, exitCode);
    QVERIFY(QFile::remove(m_dir->filePath(missing)));
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto window = makeWindow(words);
    QVERIFY(runToEnd(*window));

    QCOMPARE(line(*window, "LInit")->text(), lines.at(0));
    QCOMPARE(line(*window, "LFirm")->text(), lines.at(1));
    QCOMPARE(line(*window, "LProj")->text(), lines.at(2));
    // The line that failed is worked out from the path: the firmware lies under MASTER, the banks
    // under bin.
    QLabel *failed = line(*window, missing.startsWith("MASTER") ? "LFirm" : "LProj");
    QCOMPARE(textColour(failed), Red);
    // The line itself holds a short fixed text; the name of the file is in the tool tip.
    QVERIFY2(failed->toolTip().contains(QFileInfo(missing).fileName(), Qt::CaseInsensitive),
             qPrintable(failed->toolTip()));
    QCOMPARE(window->exitCode(), exitCode);
    QVERIFY(window->isVisible());
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), frames);
    QVERIFY2(!m_sim->frames().contains("000000004100"), "the application is not started");
}

void TestTFUpdate::mixedImagePairSendsNothing()
{
    // A bank1.bin that counts one record more than bank2.bin holds.
    QVERIFY(UpdateFolder::writeFile(m_dir->filePath("bin/bank1.bin"), UpdateFolder::bank1(3, 0x5A)));
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto window = makeWindow({"NO", "NO", "PW", "PR"});
    QVERIFY(runToEnd(*window));
    QLabel *project = line(*window, "LProj");
    QCOMPARE(project->text(), QString("Error"));
    QCOMPARE(textColour(project), Red);
    QVERIFY2(project->toolTip().contains("do not belong together"), qPrintable(project->toolTip()));
    QCOMPARE(window->exitCode(), 6);
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), QStringList{});
}

void TestTFUpdate::deviceNotFound_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such device") << "ttyNONE"
                                    << "no such device";
    // The firmware file is given as the port. It exists and could be opened, so it must be refused
    // for what it is and not for being absent.
    QTest::newRow("not a device") << "MASTER/sim40723.sim"
                                  << "not a character device";
}

void TestTFUpdate::deviceNotFound()
{
    QFETCH(QString, port);
    QFETCH(QString, reason);
    const QString portPath = m_dir->filePath(port);
    TFUpdate window({portPath, "FW", "NO", "PW", "NO", m_firmware, m_images});
    window.setUpdateTiming(UpdateTiming::immediate());
    QVERIFY(runToEnd(window));

    QLabel *init = line(window, "LInit");
    QCOMPARE(init->text(), QString("Device Not Found"));
    QCOMPARE(textColour(init), Red);
    QVERIFY2(init->toolTip().contains(portPath), qPrintable(init->toolTip()));
    QVERIFY2(init->toolTip().contains(reason, Qt::CaseInsensitive), qPrintable(init->toolTip()));
    QCOMPARE(line(window, "LFirm")->text(), QString("Waiting..."));
    QCOMPARE(window.exitCode(), 4);
    // Tells that the file given as the port in the second row was not written to.
    QCOMPARE(readFile(m_firmware), firmwareBytes);
}

// The bar has to be seen on its way and not just at its ends. Only a write is requested, since a
// read-back could take the bar back to the start.
void TestTFUpdate::progressBarMoves()
{
    // A paced line makes the transfer long enough to be watched.
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    // 24 blocks are 6144 bytes, at least half a second on a line of 11520 bytes a second.
    QVERIFY(UpdateFolder::writeFile(m_firmware, QByteArray(24 * 256, char(0x42))));
    auto window = makeWindow({"FW", "NO", "NO", "NO"});
    auto *bar = window->findChild<QProgressBar *>("GPB");
    QList<int> values;
    // valueChanged comes only when the value differs from the one before, so each entry is a
    // visible step of the bar.
    connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values.append(value); });
    QVERIFY(runToEnd(*window));

    QCOMPARE(window->exitCode(), 0);
    QVERIFY2(!values.isEmpty(), "the bar moved");
    QCOMPARE(values.last(), 100);
    int between = 0;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            QVERIFY2(values.at(i) >= values.at(i - 1), "the bar only moves forward during a write");
        // Counts the steps strictly between the ends; 0 and 100 would be reached even by a bar
        // that jumped.
        between += values.at(i) > 0 && values.at(i) < 100 ? 1 : 0;
    }
    QVERIFY2(between >= 3, qPrintable(QString("seen in between: %1").arg(between)));
}

// Closes the window in the middle of the read-back and checks what must be released: the link, the
// temporary file and the port.
void TestTFUpdate::closingMidTransferCancels()
{
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    // 64 blocks need about 1.4 s in each direction, which leaves time to close the window before
    // the read-back is over.
    QVERIFY(UpdateFolder::writeFile(m_firmware, QByteArray(64 * 256, char(0x37))));
    auto window = makeWindow({"FW", "FR", "NO", "NO"});
    QSignalSpy finished(window.get(), &TFUpdate::automaticUpdateFinished);
    QVERIFY(window->openWindow());
    QTRY_COMPARE_WITH_TIMEOUT(line(*window, "LFirm")->text(), QString("Read in Progress..."), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->link()->nciclo.load() >= 2, 10000);
    // The file of the read-back exists at this point, which gives meaning to the check after the
    // close that it is gone.
    QCOMPARE(readBackFiles().size(), 1);

    QElapsedTimer clock;
    clock.start();
    window->close();
    // The window may stay up for a moment after close() while the transfer comes to an end, so its
    // disappearance is awaited.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    QVERIFY2(clock.elapsed() < 8000, "the window did not hang");
    // A cancelled update reports its end as well, and does so once.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(*window->result(), UpdateResult::Cancelled);
    QCOMPARE(window->exitCode(), 1);
    QVERIFY(window->link()->isClosed());
    QVERIFY2(readBackFiles().isEmpty(), qPrintable(readBackFiles().join(' ')));

    // The port is free again.
    QSerialPort port(m_sim->port());
    // QSerialPort asks for exclusive use, so this opening succeeds only if the window has let go
    // of the port.
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    port.close();
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QVERIFY(!m_sim->frames().contains("000000004100"));
    // The first read frame was sent once, so the close neither repeated it nor began the read-back
    // again.
    QVERIFY(m_sim->frames().count("00008000030100") == 1);
}

// Runs the real executable as a child process, since ending a program from outside cannot be tried
// on a window inside the test.
void TestTFUpdate::programEndedMidTransfer()
{
    // The program itself, ended from outside while it reads the firmware back.
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    QVERIFY(UpdateFolder::writeFile(m_firmware, QByteArray(48 * 256, char(0x29))));
    QProcess program;
    program.start(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath("SER_40723_Update"),
                  {m_sim->port(), "FW", "FR", "NO", "NO", m_firmware, m_images});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    // The file of the read-back is the only sign of progress visible from another process. The
    // second condition ends the wait at once if the program has died, and the next check then
    // reports it.
    QTRY_VERIFY_WITH_TIMEOUT(readBackFiles().size() == 1 || program.state() == QProcess::NotRunning, 30000);
    QCOMPARE(program.state(), QProcess::Running);

    // On Unix this sends SIGTERM. A program that does not handle it would count as crashed, so a
    // normal exit with code 1 shows an orderly cancel.
    program.terminate();
    QVERIFY2(program.waitForFinished(10000), "the program ended");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(readBackFiles().isEmpty(), qPrintable(readBackFiles().join(' ')));
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    // Stopped while reading back, maybe before the first read frame: never started.
    const QStringList kinds = SimDevice::frameKinds(m_sim->frames());
    QCOMPARE(kinds.mid(0, 2), (QStringList{"W fw", "record"}));
    // The file is made before the first read frame goes out, so the log may end with the check
    // record or with the read-back, but not with the start frame.
    QVERIFY2(kinds.size() == 2 || kinds.last() == "R fw", qPrintable(kinds.join(',')));
}

// An empty port stands for the simulator's own; a name is looked up in the temporary directory,
// where no such device exists.
void TestTFUpdate::detailLine_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<bool>("byConfigurator");
    QTest::addColumn<QStringList>("mentions");
    QTest::addColumn<bool>("failure");
    QTest::newRow("success, started by the configurator")
        << QString() << QStringList{} << true
        << QStringList{"Update completed: the start command was sent to the device application.",
                       "\nClose this window to return to the configurator."}
        << false;
    QTest::newRow("success, started by hand")
        << QString() << QStringList{} << false << QStringList{"Update completed"} << false;
    QTest::newRow("refused port")
        << "ttyNONE" << QStringList{} << false
        << QStringList{"Device not found: Cannot open", "ttyNONE",
                       "Not carried out, because the port did not open: firmware write and read-back, "
                       "configuration image write and read-back, start of the device application."}
        << true;
    QTest::newRow("firmware failure")
        << QString() << QStringList{"--fault", "flip:2"} << true
        << QStringList{"Firmware failed: What was read back from the device differs",
                       "Not carried out, because the firmware failed: configuration image write",
                       "The device stays in its boot loader.",
                       "Close this window to return to the configurator."}
        << true;
}

void TestTFUpdate::detailLine()
{
    QFETCH(QString, port);
    QFETCH(QStringList, simOptions);
    QFETCH(bool, byConfigurator);
    QFETCH(QStringList, mentions);
    QFETCH(bool, failure);
    // The variable must be set before the window is made, as this is how it learns who started it.
    // The process id keeps the name apart from that of a test running alongside.
    if (byConfigurator)
        qputenv("GW_UPDATER_RAISE_NAME",
                QByteArray("gw-test-raise-") + QByteArray::number(QCoreApplication::applicationPid()));
    // Runs at each way out of the test, failed checks included; a variable left set would make
    // later windows believe the configurator had started them.
    const auto unset = qScopeGuard([] { qunsetenv("GW_UPDATER_RAISE_NAME"); });
    if (port.isEmpty())
        QVERIFY2(m_sim->start(simOptions), qPrintable(m_sim->problem()));
    const QString portPath = port.isEmpty() ? m_sim->port() : m_dir->filePath(port);
    TFUpdate window({portPath, "FW", "FR", "PW", "PR", m_firmware, m_images});
    window.setUpdateTiming(UpdateTiming::immediate());
    QCOMPARE(window.startedByConfigurator(), byConfigurator);
    QCOMPARE(window.size(), QSize(402, 270));
    QVERIFY(runToEnd(window));
    QLabel *detail = line(window, "LDetail");
    QVERIFY(detail->isVisible());
    for (const QString &mention : mentions)
        QVERIFY2(detail->text().contains(mention), qPrintable(detail->text()));
    // A failure is written in dark red, anything else in dark grey, apart from the brighter
    // colours of the status lines.
    QCOMPARE(textColour(detail), failure ? 0xC00000u : 0x202020u);
    // The status lines keep their own texts.
    QVERIFY(!line(window, "LInit")->text().contains("Update"));
    // A bar left partly filled after a failure would look like an update still under way.
    if (failure)
        QCOMPARE(window.findChild<QProgressBar *>("GPB")->value(), 0);
}

// Follows the detail line from the opening of the port, through the repeats, to the verdict, with
// a device that answers nothing at all.
void TestTFUpdate::noAnswerIsToldWhileRetrying()
{
    QVERIFY2(m_sim->start({"--fault", "silent:0"}), qPrintable(m_sim->problem()));
    auto window = makeWindow({"FW", "NO", "NO", "NO"});
    LinkSettings settings;
    // Long enough for the first text to be caught before the first repeat replaces it, short
    // enough for five attempts to end in a few seconds.
    settings.acknowledgementTimeoutMs = 200;
    settings.settleQuietMs = 50;
    window->setLinkSettings(settings);
    QVERIFY(window->openWindow());
    QLabel *detail = line(*window, "LDetail");
    // From the port's opening on, the line says what the run waits for.
    QTRY_COMPARE_WITH_TIMEOUT(
        detail->text(),
        m_sim->port() + ", 115200 8N1 \u2014 port open; waiting for the boot loader's first answer", 3000);
    QTRY_VERIFY_WITH_TIMEOUT(
        detail->text().contains("waiting for the boot loader's first answer (attempt 2 of 5)"), 10000);
    QVERIFY2(detail->text().contains("Is the device in its boot loader? Is this the right port?"),
             qPrintable(detail->text()));
    QCOMPARE(textColour(detail), 0x202020u);
    // The repeats are told in the detail line alone; the firmware line still says that a write is
    // going on.
    QCOMPARE(line(*window, "LFirm")->text(), QString("Write in Progress..."));
    // The spy can be made this late because attempts 2 to 5 are still to run out, so the end of
    // the update lies ahead.
    QSignalSpy finished(window.get(), &TFUpdate::automaticUpdateFinished);
    QVERIFY(finished.wait(20000));
    QVERIFY2(detail->text().startsWith(
                 "Firmware failed: No acknowledgement for the block at 0x008000 after 5 attempts"),
             qPrintable(detail->text()));
}

// Covers both answers to the question asked when the window is closed during an update.
void TestTFUpdate::closeQuestion_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("no: the update goes on") << false;
    QTest::newRow("yes: the update stops") << true;
}

void TestTFUpdate::closeQuestion()
{
    QFETCH(bool, stop);
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    // About half a second of transfer, so the close below comes while the write is still going on.
    QVERIFY(UpdateFolder::writeFile(m_firmware, QByteArray(24 * 256, char(0x37))));
    auto window = makeWindow({"FW", "NO", "NO", "NO"});
    QSignalSpy finished(window.get(), &TFUpdate::automaticUpdateFinished);
    QVERIFY(window->openWindow());
    QTRY_COMPARE_WITH_TIMEOUT(line(*window, "LFirm")->text(), QString("Write in Progress..."), 10000);

    // Scripted just before the close, which asks the question before it returns; the texts can
    // therefore be compared straight away.
    MessageBox::scriptAnswers({stop});
    window->close();
    QCOMPARE(MessageBox::shownTexts(), QStringList{TFUpdate::stopQuestion()});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Question});
    QVERIFY(finished.wait(30000));
    QCOMPARE(*window->result(), stop ? UpdateResult::Cancelled : UpdateResult::Success);
    // After a No the window stays open with the outcome, even though the user had tried to close
    // it; after a Yes it goes away by itself once the run has stopped.
    QTRY_COMPARE_WITH_TIMEOUT(window->isVisible(), !stop, 5000);
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    // The start frame is the last step, so it is in the log exactly when the update was allowed to
    // go on.
    QCOMPARE(m_sim->frames().contains("000000004100"), !stop);

    // Once the run has ended, closing asks nothing.
    MessageBox::clearShown();
    window->close();
    QVERIFY(MessageBox::shownTexts().isEmpty());
    QVERIFY(!window->isVisible());
}

// Without arguments there is nothing to update, so the window explains how it is meant to be
// started and keeps the service controls out of sight.
void TestTFUpdate::usageLineWithoutArguments()
{
    TFUpdate window({});
    QVERIFY(window.openWindow());
    auto *usage = window.findChild<QLabel *>("LUsage");
    QVERIFY(usage && usage->isVisible());
    for (const char *mention :
         {"configurator", "PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE_FILE IMAGE_FOLDER", "--service"})
        QVERIFY2(usage->text().contains(mention), qPrintable(usage->text()));
    QVERIFY(!window.findChild<QWidget *>("Button2")->isVisible());
    QCOMPARE(window.exitCode(), 0);
}

// The option needs no port or files beside it: it replaces the usage line with the service
// controls.
void TestTFUpdate::serviceOptionShowsControls()
{
    TFUpdate window({"--service"});
    QCOMPARE(window.startMode(), StartMode::Service);
    QVERIFY(window.openWindow());
    QVERIFY(!window.findChild<QLabel *>("LUsage")->isVisible());
    for (const char *control : {"CB_ComPort", "Button2", "Button5", "Button6", "Button1", "BitBtn1"})
        QVERIFY2(window.findChild<QWidget *>(control)->isVisible(), control);
    QVERIFY(window.findChild<QWidget *>("Button5")->isEnabled());
}

// ---- Service mode ----

std::unique_ptr<TFUpdate> TestTFUpdate::initialisedServiceWindow()
{
    auto window = std::make_unique<TFUpdate>(QStringList{});
    window->setServiceControlsVisible(true);
    window->openWindow();
    // The text is typed and not picked from the list, as the simulator's port need not be among
    // the names offered.
    window->findChild<QComboBox *>("CB_ComPort")->setEditText(m_sim->port());
    window->findChild<QPushButton *>("Button2")->click();
    auto *label1 = window->findChild<QLabel *>("Label1");
    if (!QTest::qWaitFor([label1] { return !label1->text().isEmpty(); }, 5000))
        qWarning("Init did not end");
    return window;
}

// The controls exist from the start but are hidden, so a user who opens the program by accident
// has nothing to press that reaches a device.
void TestTFUpdate::servicePanelStartsEmpty()
{
    TFUpdate window({});
    QVERIFY(window.openWindow());
    QCOMPARE(window.size(), QSize(442, 303));
    QVERIFY(window.findChild<QWidget *>("Panel_Button")->isVisible());
    QVERIFY(!window.findChild<QWidget *>("Panel_Auto")->isVisible());
    const char *controls[] = {"CB_ComPort", "Button2", "Button5",  "Button6", "Button3", "Button7", "Button8",
                              "Button10",   "Button9", "Button11", "Button1", "BitBtn1", "Label3"};
    for (const char *name : controls) {
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY2(control, name);
        QVERIFY2(!control->isVisible(), name);
    }
    // These two stay disabled as well as hidden, so showing the service controls does not make
    // them usable.
    QVERIFY(!window.findChild<QPushButton *>("Button9")->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>("Button11")->isEnabled());
    QVERIFY(window.findChild<QPushButton *>("Button5")->isEnabled());
    auto *ports = window.findChild<QComboBox *>("CB_ComPort");
    QCOMPARE(ports->currentText(), QString("Com1"));
    // The shipped names first; the system's own ports follow them.
    QVERIFY(ports->count() >= 10);
    QCOMPARE(ports->itemText(9), QString("Com10"));
    QTest::qWait(400);
    QVERIFY2(!window.link(), "no port is opened by itself");
    QVERIFY(window.close());
    QCOMPARE(window.exitCode(), 0);
}

void TestTFUpdate::serviceInit_data()
{
    QTest::addColumn<bool>("simulator");
    QTest::addColumn<QString>("label");
    QTest::newRow("device there") << true << "Initialized";
    QTest::newRow("no device") << false << "Error in init";
}

// In the row without a device the simulator is not started, so its port cannot be opened and the
// reason must be in the tool tip.
void TestTFUpdate::serviceInit()
{
    QFETCH(bool, simulator);
    QFETCH(QString, label);
    if (simulator)
        QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto window = initialisedServiceWindow();
    auto *label1 = window->findChild<QLabel *>("Label1");
    QCOMPARE(label1->text(), label);
    QCOMPARE(label1->toolTip().isEmpty(), simulator);
    QCOMPARE(window->link()->res_connessione(), simulator ? 1 : 0);
    // The diagnostic line follows the link: stato, nciclo, ErrorLastCommand.
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QLabel *>("Label3")->text(), QString("0  0  0"), 3000);
}

void TestTFUpdate::serviceOperation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("file");         // written before the operation; empty for none
    QTest::addColumn<QStringList>("firstFrames"); // how the first frames sent begin
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<int>("readLength"); // length of the file read, -1 for no read
    QTest::addColumn<bool>("progressWindow");
    QTest::addColumn<bool>("asked"); // a question before the device is changed
    QTest::addColumn<QString>("ending");

    // 300 bytes take two frames: one full block, and one with 44 bytes of the file.
    const QByteArray twoBlocks = QByteArray(256, char(0x11)) + QByteArray(44, char(0x22));
    // 448 blocks of 256 bytes make 0x1C000 bytes, the whole program area.
    QTest::newRow("read program memory")
        << "Button5" << QByteArray() << QStringList{"00008000030100", "00008100030100"} << 448 << 0x1C000
        << true << false << "Read 448 blocks of program memory into read.bin";
    QTest::newRow("write program memory")
        << "Button6" << twoBlocks << QStringList{"0000800002", "0000810002"} << 2 << -1 << true << true
        << "Wrote 2 blocks of write.bin into the program memory";
    QTest::newRow("read ext mem PG") << "Button3" << QByteArray() << QStringList{"01008000030100"} << 448
                                     << 0x1C000 << true << false
                                     << "Read 448 blocks of external memory, area PG into read.bin";
    QTest::newRow("write ext mem PG")
        << "Button7" << twoBlocks << QStringList{"0100800002", "0100810002"} << 2 << -1 << true << true
        << "Wrote 2 blocks of write.bin into the external memory, area PG";
    // This area is smaller: 128 blocks of 256 bytes, or 0x8000.
    QTest::newRow("read ext mem Var")
        << "Button8" << QByteArray() << QStringList{"01068000030100"} << 128 << 0x8000 << true << false
        << "Read 128 blocks of external memory, area Var into read.bin";
    QTest::newRow("write ext mem Var")
        << "Button10" << twoBlocks << QStringList{"0106800002", "0106810002"} << 2 << -1 << true << true
        << "Wrote 2 blocks of write.bin into the external memory, area Var";
    QTest::newRow("del ext memory") << "Button1" << QByteArray() << QStringList{"01000000040000"} << 1 << -1
                                    << false << true << "Erase of external memory acknowledged";
    // Reset concerns the link alone, so the device must not receive a single frame, and no
    // question is needed.
    QTest::newRow("reset sends nothing")
        << "BitBtn1" << QByteArray() << QStringList{} << 0 << -1 << false << false
        << "Reset: the link was reset for the next operation; nothing was sent to the device";
}

// One body serves all the buttons: the row says whether a file, a question and the progress window
// are expected, and the checks follow from that.
void TestTFUpdate::serviceOperation()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, firstFrames);
    QFETCH(int, frameCount);
    QFETCH(int, readLength);
    QFETCH(bool, progressWindow);
    QFETCH(bool, asked);
    QFETCH(QString, ending);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    // A read length of -1 means no read, so 0 and above selects the file to save into.
    const QString path = m_dir->filePath(readLength >= 0 ? "service/read.bin" : "service/write.bin");
    if (!file.isEmpty())
        QVERIFY(UpdateFolder::writeFile(path, file));
    const bool needsFile = readLength >= 0 || !file.isEmpty();
    FileDialog::scriptAnswers({path});
    auto window = initialisedServiceWindow();
    QCOMPARE(window->findChild<QLabel *>("Label1")->text(), QString("Initialized"));

    click(*window, qPrintable(button));
    TFprogress *progress = window->progressWindow();
    QCOMPARE(progress->isVisible(), progressWindow);
    QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 30000);
    // The window may be hidden a little before the link is idle again, so stato is awaited before
    // the outcome is read.
    QTRY_COMPARE_WITH_TIMEOUT(window->link()->stato.load(), 0, 10000);
    QCOMPARE(window->link()->outcome(), LinkOutcome::Completed);
    QCOMPARE(MessageBox::shownKinds(),
             asked ? QList<MessageBox::Kind>{MessageBox::Kind::Question} : QList<MessageBox::Kind>{});
    if (asked)
        QVERIFY2(MessageBox::shownTexts().first().contains(m_sim->port()),
                 qPrintable(MessageBox::shownTexts().first()));
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QLabel *>("LResult")->text(), ending, 3000);
    // The dialog opens in the program's own folder, written with a slash at the end. Erase and
    // reset need no file and must not open one.
    const QStringList expectedFolders =
        needsFile ? QStringList{QDir(QCoreApplication::applicationDirPath()).path() + "/"} : QStringList{};
    QCOMPARE(FileDialog::shownFolders(), expectedFolders);
    // The dialog says what it saves or opens.
    if (needsFile)
        QVERIFY2(FileDialog::shownTitles().first().contains(readLength >= 0 ? "read from the device"
                                                                            : "File to write into"),
                 qPrintable(FileDialog::shownTitles().first()));
    if (readLength >= 0)
        QCOMPARE(readFile(path), QByteArray(readLength, char(0xFF)));

    QVERIFY(window->close());
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    const QStringList frames = m_sim->frames();
    // The exact count also shows that Init sends nothing by itself: the reset row expects none
    // although Init came before it.
    QCOMPARE(frames.size(), frameCount);
    for (int i = 0; i < firstFrames.size(); ++i)
        QVERIFY2(frames.at(i).startsWith(firstFrames.at(i)), qPrintable(frames.at(i).left(20)));
}

void TestTFUpdate::serviceDialogCancelled()
{
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    // Two cancelled dialogs, one for the read and one for the write below.
    FileDialog::scriptAnswers({QString(), QString()});
    auto window = initialisedServiceWindow();
    click(*window, "Button5");
    click(*window, "Button6");
    QCOMPARE(FileDialog::shownFolders().size(), 2);
    QVERIFY(!window->progressWindow()->isVisible());
    QCOMPARE(window->link()->stato.load(), 0);
    // The file is chosen before the question is asked, so a cancelled write does not get as far as
    // asking.
    QVERIFY(MessageBox::shownTexts().isEmpty());
    QVERIFY(window->close());
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QVERIFY(m_sim->frames().isEmpty());
}

// An operation without an open port must stop at a message, before the user is made to choose a
// file.
void TestTFUpdate::serviceNeedsAnOpenPort()
{
    TFUpdate window({});
    window.setServiceControlsVisible(true);
    window.openWindow();
    click(window, "Button5");
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QVERIFY2(MessageBox::shownTexts().first().contains("Init"), qPrintable(MessageBox::shownTexts().first()));
    QVERIFY(FileDialog::shownFolders().isEmpty());

    // After an Init that failed, the reason is given.
    MessageBox::clearShown();
    window.findChild<QComboBox *>("CB_ComPort")->setEditText(m_dir->filePath("ttyNONE"));
    click(window, "Button2");
    QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QLabel *>("Label1")->text(), QString("Error in init"), 5000);
    click(window, "Button8");
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QVERIFY2(MessageBox::shownTexts().first().contains("ttyNONE"),
             qPrintable(MessageBox::shownTexts().first()));
    QVERIFY(FileDialog::shownFolders().isEmpty());
}

// A cancelled read must leave an earlier file of the same name exactly as it was, which rules out
// writing into that file while the read is running.
void TestTFUpdate::progressWindowCancel()
{
    // A paced line: reading the whole firmware area takes many seconds.
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    const QString path = m_dir->filePath("service/read.bin");
    const QByteArray earlier("what an earlier read saved");
    QVERIFY(UpdateFolder::writeFile(path, earlier));
    FileDialog::scriptAnswers({path});
    auto window = initialisedServiceWindow();
    click(*window, "Button5");
    TFprogress *progress = window->progressWindow();
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->windowTitle(), QString("Progress"));
    QCOMPARE(progress->doingText(),
             QString("Reading the program memory of the device on %1...").arg(m_sim->port()));
    // The cancel has to come after some data has arrived, or there would be no partial read to
    // throw away.
    QTRY_VERIFY_WITH_TIMEOUT(progress->progress() > 0, 20000);

    progress->findChild<QPushButton *>("Button1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 2000);
    QCOMPARE(window->link()->stato.load(), 0);
    QCOMPARE(window->link()->outcome(), LinkOutcome::Cancelled);
    QVERIFY2(MessageBox::shownTexts().isEmpty(), "a cancel is not reported as a failure");
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QLabel *>("LResult")->text(),
                              QString("Read stopped: nothing was saved as read.bin"), 2000);
    // No part of the read takes the name, and nothing is left beside it.
    QTest::qWait(300);
    QCOMPARE(readFile(path), earlier);
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    QCOMPARE(QDir(m_dir->filePath("service")).entryList(QDir::Files | QDir::Hidden), QStringList{"read.bin"});
}

// Closing during a read must end the operation and hand the port back before close() returns, as
// nothing is awaited between the close and the new opening.
void TestTFUpdate::closingServiceWindowReleasesPort()
{
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    const QString path = m_dir->filePath("service/read.bin");
    FileDialog::scriptAnswers({path});
    auto window = initialisedServiceWindow();
    click(*window, "Button5");
    QTRY_VERIFY_WITH_TIMEOUT(window->progressWindow()->progress() > 0, 20000);

    QVERIFY(window->close());
    QVERIFY(!window->progressWindow()->isVisible());
    QCOMPARE(window->exitCode(), 0);
    QSerialPort port(m_sim->port());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
}

// One row for each kind of change: a write to program memory, a write to an external area, and the
// erase, which takes no file.
void TestTFUpdate::serviceAsksBeforeChanging_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("memory"); // named in the question
    QTest::newRow("write program memory") << "Button6"
                                          << "program memory";
    QTest::newRow("write ext mem Var") << "Button10"
                                       << "external memory, area Var";
    QTest::newRow("del ext memory") << "Button1"
                                    << "whole external memory";
}

void TestTFUpdate::serviceAsksBeforeChanging()
{
    QFETCH(QString, button);
    QFETCH(QString, memory);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const QString path = m_dir->filePath("service/write.bin");
    QVERIFY(UpdateFolder::writeFile(path, QByteArray(300, char(0x11))));
    FileDialog::scriptAnswers({path});
    // A single No. The file dialog is scripted as well, because the two writes ask for the file
    // first; the erase leaves that answer unused.
    MessageBox::scriptAnswers({false});
    auto window = initialisedServiceWindow();
    click(*window, qPrintable(button));
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Question});
    const QString question = MessageBox::shownTexts().first();
    QVERIFY2(question.contains(memory) && question.contains(m_sim->port()), qPrintable(question));
    QVERIFY(!window->progressWindow()->isVisible());
    QCOMPARE(window->link()->stato.load(), 0);
    // Time for a frame that was sent in spite of the No to reach the simulator and be logged.
    QTest::qWait(300);
    QVERIFY(window->close());
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    QVERIFY2(m_sim->frames().isEmpty(), "a No sends nothing");
}

void TestTFUpdate::serviceReadThatFailsSavesNothing()
{
    // The terminal goes away after a few blocks.
    QVERIFY2(m_sim->start({"--fault", "hangup:3"}), qPrintable(m_sim->problem()));
    const QString path = m_dir->filePath("service/read.bin");
    FileDialog::scriptAnswers({path});
    auto window = initialisedServiceWindow();
    click(*window, "Button5");
    QTRY_VERIFY_WITH_TIMEOUT(!window->progressWindow()->isVisible(), 30000);
    auto *result = window->findChild<QLabel *>("LResult");
    QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith("Read program memory failed: "), 5000);
    // The message box and the result line carry the same text, so the reason can still be read
    // after the box is closed.
    QCOMPARE(MessageBox::shownTexts(), QStringList{result->text()});
    // There was no read.bin before, and a read that broke off must not create one, not even under
    // a hidden temporary name.
    QCOMPARE(QDir(m_dir->filePath("service")).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestTFUpdate::speaksTheLanguageItIsGiven_data()
{
    // The texts are compared as one list of four, the last being the caption of the image line.
    QTest::addColumn<QString>("languageFile"); // empty: none given
    QTest::addColumn<QStringList>("texts");    // caption, INIT line, close question
    QTest::newRow("none: the updater's own English")
        << QString()
        << QStringList{
               "RE40723 Serial Update", "Waiting...",
               "The device is being written. Stop the update? The device will stay in its boot loader.",
               "PROJECT :"};
    QTest::newRow("Italian") << QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng")
                             << QStringList{
                                    "RE40723 Aggiornamento seriale", "In attesa...",
                                    "Il dispositivo \u00e8 in scrittura. Interrompere l'aggiornamento? "
                                    "Il dispositivo rester\u00e0 nel boot loader.",
                                    "PROGETTO :"};
    QTest::newRow("English file: still the updater's own English")
        << QStringLiteral(SHIPPED_LANGUAGES "/English.lng")
        << QStringList{
               "RE40723 Serial Update", "Waiting...",
               "The device is being written. Stop the update? The device will stay in its boot loader.",
               "PROJECT :"};
}

void TestTFUpdate::speaksTheLanguageItIsGiven()
{
    QFETCH(QString, languageFile);
    QFETCH(QStringList, texts);
    std::unique_ptr<UpdaterTranslator> translator;
    if (!languageFile.isEmpty()) {
        translator = std::make_unique<UpdaterTranslator>(languageFile);
        QVERIFY(!translator->isEmpty());
        // Installed before the window is made, since its labels take their texts while it is being
        // built.
        QCoreApplication::installTranslator(translator.get());
    }
    // Takes the translator out again even when a check fails, so that the tests after this one see
    // the English texts.
    const auto removeTranslator = qScopeGuard([&translator] {
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
    });
    const auto window = makeWindow({"FW", "NO", "NO", "NO"});
    QCOMPARE((QStringList{window->windowTitle(), line(*window, "LInit")->text(), TFUpdate::stopQuestion(),
                          line(*window, "LProjCaption")->text()}),
             texts);
}

// A verdict far longer than usual must make the window grow, not be cut off.
void TestTFUpdate::longVerdictFullyVisible()
{
    const auto window = makeWindow({"FW", "NO", "NO", "NO"});
    auto *panel = window->findChild<AutoPanel *>("Panel_Auto");
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral(
                     "Line %1 of the verdict, about /dev/serial/by-id/usb-Maker_Product_%1-if00-port0")
                     .arg(i);
    // Not shown: the automatic run would start and write its own detail line.
    panel->showDetailLine(lines.join('\n'), true);
    auto *detail = window->findChild<QLabel *>("LDetail");
    QCOMPARE(detail->text(), lines.join('\n'));
    // The height the text needs at the label's present width must not exceed the height the label
    // was given.
    QVERIFY2(
        detail->heightForWidth(detail->width()) <= detail->height(),
        qPrintable(QString("%1 > %2").arg(detail->heightForWidth(detail->width())).arg(detail->height())));
    // The label's place is brought into the window's coordinates, since the label could be tall
    // enough and still reach below the lower edge.
    const QRect shown(detail->mapTo(window.get(), QPoint(0, 0)), detail->size());
    QVERIFY(window->rect().contains(shown));
    QVERIFY(window->height() > AutoPanel::clientSize.height());
}

#include "TestEntry.h"
// These tests create widgets, so they need the full application object and a platform to show
// windows on.
QTEST_MAIN(TestTFUpdate)
#include "tst_tfupdate.moc"
