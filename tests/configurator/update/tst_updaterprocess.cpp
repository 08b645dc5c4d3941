/*
 * Runs a probe program through UpdaterProcess::Start_Program and checks which arguments reach it,
 * how a failed start is reported and what the caller's event loop does meanwhile. Two environment
 * variables steer the probe: where it writes its arguments as JSON, and how long it sleeps. init()
 * sets both along with a new folder before each run, and cleanup() removes them, so no run reads
 * the output of another. While a wait lasts, the tests find the running process among the children
 * of the shared owner object.
 */
#include "BootCommandLine.h"
#include "UpdaterProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLocalServer>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {

// Counts the key presses it receives.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return QObject::event(event);
    }
};

// The arguments as the updater receives them: on Windows the folders in Windows form.
QStringList asReceived(QStringList arguments)
{
    // Iterates by reference because the list is a private copy, edited in place. A device such as
    // /dev/ttyS2 also begins with a slash but is no folder, so it keeps its slashes.
    for (QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QLatin1String("/dev/")))
            argument = QDir::toNativeSeparators(argument);
    }
    return arguments;
}

// Posts rather than sends, so the key is delivered by whichever event loop runs next, including
// one inside Start_Program. The event queue takes ownership of the event, hence the plain new.
void postKeyPress(QObject *receiver)
{
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

} // namespace

class TestUpdaterProcess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void argumentsArriveIntact_data();
    void argumentsArriveIntact();
    void notStartable_data();
    void notStartable();
    void waitsUntilTheProgramEnds();
    void stopsWaitingAtTheLimit();
    void eventsGoOnButInputIsDropped();
    void blockedClickAsksTheProgramToRaise();

private:
    QStringList probeArguments() const;
    // Takes effect only for a probe started afterwards, since a child process gets its environment
    // when it starts.
    void setSleep(int ms) { qputenv("GW_PROBE_SLEEP_MS", QByteArray::number(ms)); }

    std::unique_ptr<QTemporaryDir> folder;
    QString out;
    // Lives as long as the test object, so it is shared by all tests; a process left attached by
    // one test would still be found here by the next.
    QObject owner;
};

void TestUpdaterProcess::init()
{
    // Runs again for each data row, so every row starts without an arguments.json and its
    // existence proves that this row's probe has written.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    out = folder->filePath("arguments.json");
    qputenv("GW_PROBE_OUT", out.toLocal8Bit());
    setSleep(0);
}

void TestUpdaterProcess::cleanup()
{
    qunsetenv("GW_PROBE_OUT");
    qunsetenv("GW_PROBE_SLEEP_MS");
    folder.reset();
}

QStringList TestUpdaterProcess::probeArguments() const
{
    QFile file(out);
    // A marker instead of an empty list, so that a probe that never ran cannot pass for one
    // started without arguments.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<the probe wrote nothing>")};
    QStringList arguments;
    const QJsonArray values = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : values)
        arguments << value.toString();
    return arguments;
}

void TestUpdaterProcess::argumentsArriveIntact_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("configuration");
    // Selects the four words after the device: 0 expects FW FR PW PR, 1 expects FW FR NO NO, and 2
    // expects NO NO PW PR.
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("blanks in the folders") << "/opt/Gate wright/MASTER"
                                           << "/opt/Gate wright/PROJECTS/My Plant" << 0
                                           << QStringList{"/dev/ttyS2",
                                                          "FW",
                                                          "FR",
                                                          "PW",
                                                          "PR",
                                                          "/opt/Gate wright/MASTER/sim40723.sim",
                                                          "/opt/Gate wright/PROJECTS/My Plant/bin/"};
    // The blank after "tail" has to survive in the middle of the last argument, "tail /bin/", and
    // the one before "lead" directly after a slash.
    QTest::newRow("blanks at the ends of names")
        << "/tmp/ lead/MASTER"
        << "/tmp/ lead/PROJECTS/tail " << 2 << QStringList{"/dev/ttyS2",
                                                           "NO",
                                                           "NO",
                                                           "PW",
                                                           "PR",
                                                           "/tmp/ lead/MASTER/sim40723.sim",
                                                           "/tmp/ lead/PROJECTS/tail /bin/"};
    QTest::newRow("characters a shell would act on")
        << "/tmp/$HOME;x/MASTER"
        << "/tmp/a&b|c`d`/PROJECTS/*" << 1 << QStringList{"/dev/ttyS2",
                                                          "FW",
                                                          "FR",
                                                          "NO",
                                                          "NO",
                                                          "/tmp/$HOME;x/MASTER/sim40723.sim",
                                                          "/tmp/a&b|c`d`/PROJECTS/*/bin/"};
    // A legal file-name character here, which the Windows text cannot carry (nor a Windows name).
#ifndef Q_OS_WIN
    QTest::newRow("double quotes in the folders") << "/tmp/the \"main\" one/MASTER"
                                                  << "/tmp/x/PROJECTS/Plant \"B\"" << 0
                                                  << QStringList{"/dev/ttyS2",
                                                                 "FW",
                                                                 "FR",
                                                                 "PW",
                                                                 "PR",
                                                                 "/tmp/the \"main\" one/MASTER/sim40723.sim",
                                                                 "/tmp/x/PROJECTS/Plant \"B\"/bin/"};
#endif
}

void TestUpdaterProcess::argumentsArriveIntact()
{
    QFETCH(QString, master);
    QFETCH(QString, configuration);
    QFETCH(int, option);
    QFETCH(QStringList, arguments);

    // The same command in both forms, one text and a list of separate arguments. Both go to
    // Start_Program, and the probe must report the expected list whichever form the platform uses.
    const QString text = BootCommandLine::compose("/dev/ttyS2", option, true, master, configuration);
    const QStringList list = BootCommandLine::arguments("/dev/ttyS2", option, true, master, configuration);
    const UpdaterProcess::Result run = UpdaterProcess::Start_Program(PROBE_PATH, text, list, &owner);
    QCOMPARE(run.outcome, UpdaterProcess::Outcome::Ended);
    QVERIFY(run.failure.isEmpty());
    QCOMPARE(probeArguments(), asReceived(arguments));
}

void TestUpdaterProcess::notStartable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "SER_40723_Update"
                             << "the file does not exist";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a program";
    QTest::newRow("not executable") << "plain"
                                    << "the file is not executable";
    QTest::newRow("not a program") << "script"
                                   << "";
}

void TestUpdaterProcess::notStartable()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Every row creates all three entries and then picks one by name; "SER_40723_Update" matches
    // none of them, which makes it the missing file.
    QVERIFY(QDir(folder->path()).mkdir("folder"));
    QFile plain(folder->filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("data");
    plain.close();
    // Executable, but the system cannot run it: the reason comes from the system.
    QFile script(folder->filePath("script"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, the E of ELF would be read as part of the escape.
    script.write("\x7f"
                 "ELF garbage");
    // Closed before the start, because Linux refuses to execute a file still open for writing, and
    // the failure would then have another cause than the content.
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));

    const QString program = folder->filePath(name);
    const UpdaterProcess::Result run = UpdaterProcess::Start_Program(program, "/dev/ttyS0 FW", &owner);
    QCOMPARE(run.outcome, UpdaterProcess::Outcome::NotStarted);
    QVERIFY2(run.failure.startsWith(
                 QStringLiteral("Cannot start the program \"%1\": ").arg(QDir::toNativeSeparators(program))),
             qPrintable(run.failure));
    QVERIFY2(run.failure.contains(reason), qPrintable(run.failure));
    // The fixed wording around the path takes 29 characters, so a message longer than the path
    // plus 30 must carry at least two characters of reason.
    QVERIFY2(run.failure.size() > program.size() + 30, qPrintable(run.failure));
    QVERIFY(!QFile::exists(out));
}

void TestUpdaterProcess::waitsUntilTheProgramEnds()
{
    setSleep(400);
    QElapsedTimer clock;
    clock.start();
    // Only the text form is given here, so the blank has to separate it into the two arguments
    // checked below.
    const UpdaterProcess::Result run = UpdaterProcess::Start_Program(PROBE_PATH, "a b", &owner);
    QCOMPARE(run.outcome, UpdaterProcess::Outcome::Ended);
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(probeArguments(), (QStringList{"a", "b"}));
}

void TestUpdaterProcess::stopsWaitingAtTheLimit()
{
    setSleep(1500);
    QElapsedTimer clock;
    clock.start();
    // The limit of 200 ms lies well below the probe's sleep of 1500 ms, so the wait must end
    // first, with no output file written yet.
    const UpdaterProcess::Result run = UpdaterProcess::Start_Program(PROBE_PATH, "late", &owner, {10, 200});
    QCOMPARE(run.outcome, UpdaterProcess::Outcome::StillRunning);
    QVERIFY(clock.elapsed() >= 200);
    QVERIFY(!QFile::exists(out));
    // Let go of, so that nothing stops the program when the owner goes away.
    QVERIFY(!owner.findChild<QProcess *>());
    // The program was left running: it still ends its work.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QCOMPARE(probeArguments(), QStringList{"late"});
}

void TestUpdaterProcess::eventsGoOnButInputIsDropped()
{
    setSleep(500);
    KeyCounter keys;
    int ticks = 0;
    bool runningChildSeen = false;
    QTimer tick;
    // Runs inside the wait of Start_Program, which proves that timers still fire there. The key is
    // posted on the first tick only, so that exactly one press falls within the wait.
    connect(&tick, &QTimer::timeout, this, [&] {
        if (++ticks == 1)
            postKeyPress(&keys);
        const auto *process = owner.findChild<QProcess *>("UpdaterProcess");
        // Remembers a single sighting, because later ticks may find the process already finished
        // or gone.
        runningChildSeen = runningChildSeen || (process && process->state() == QProcess::Running);
    });
    tick.start(20);
    const UpdaterProcess::Result run = UpdaterProcess::Start_Program(PROBE_PATH, "x", &owner);
    tick.stop();
    QCOMPARE(run.outcome, UpdaterProcess::Outcome::Ended);
    // A 20 ms timer could tick about 25 times in 500 ms; asking for five leaves room for a slow
    // machine.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(runningChildSeen);
    // The key pressed while waiting is gone for good; input after the wait arrives again.
    QCoreApplication::processEvents();
    QCOMPARE(keys.presses, 0);
    // The same counter must now receive a key, which shows that the blocking ended with the wait
    // and that the counter works at all.
    postKeyPress(&keys);
    QCoreApplication::processEvents();
    QCOMPARE(keys.presses, 1);
}

void TestUpdaterProcess::blockedClickAsksTheProgramToRaise()
{
    // The test listens where the updater would.
    setSleep(1500);
    QLocalServer updater;
    // Has to listen before the program starts, since the click comes during the wait and needs
    // someone to connect to.
    QVERIFY(updater.listen(UpdaterProcess::raiseName()));
    QWindow window;
    // The click is due at 200 ms, while the probe sleeps for 1500 ms, so it falls inside the wait.
    // The window outlives the timer's use of it because Start_Program returns only after the probe
    // has ended.
    QTimer::singleShot(200, this, [&window] {
        QCoreApplication::postEvent(&window,
                                    new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    });
    const UpdaterProcess::Result run = UpdaterProcess::Start_Program(PROBE_PATH, "x", &owner);
    QCOMPARE(run.outcome, UpdaterProcess::Outcome::Ended);
    // A connection that came in during the wait stays pending in the server, so it still counts
    // here.
    QVERIFY2(updater.waitForNewConnection(2000), "the click asked the program to raise its window");
    // Without an updater listening the click is simply dropped.
    updater.close();
    QVERIFY(!UpdaterProcess::askToRaise());
}

#include "TestEntry.h"
QTEST_MAIN(TestUpdaterProcess)
#include "tst_updaterprocess.moc"
