/*
 * Checks the command line built for the updater in two ways: its exact text, and the arguments
 * that WindowsCommandLine::split() gets back from it, so that quoting and splitting agree on
 * folders with blanks. The cases are written once and brought into the form of the running system
 * by onThisSystem(). Nothing here needs an application object, so the main function at the end
 * does without one.
 */
#include "BootCommandLine.h"
#include "WindowsCommandLine.h"

#include <QtTest>

namespace {

// The cases are written in Linux form; on Windows the configurator passes folders in Windows form
// and, without a port, the device folder \\.\ instead of /dev/.
QString onThisSystem(QString text, const QString &port)
{
#ifdef Q_OS_WIN
    // What lies before pathsFrom stays as it is, and slashes after it become backslashes. With the
    // port /dev/ttyS0 the first 10 characters are kept, so the port's own slashes survive.
    int pathsFrom = port.size();
    if (port.isEmpty() && text.startsWith(QLatin1String("/dev/"))) {
        text.replace(0, 5, QStringLiteral("\\\\.\\"));
        pathsFrom = 4;
    }
    return text.left(pathsFrom) + text.mid(pathsFrom).replace(QLatin1Char('/'), QLatin1Char('\\'));
#else
    Q_UNUSED(port);
    return text;
#endif
}

} // namespace

class TestBootCommandLine : public QObject {
    Q_OBJECT
private slots:
    void compose_data();
    void compose();
    void updaterProgram();
};

void TestBootCommandLine::compose_data()
{
    // Option 0 gives FW and PW, 1 gives FW alone, 2 gives PW alone; readBack adds FR or PR to the
    // parts chosen. A part that is not chosen leaves NO in its place, so the later arguments keep
    // their positions.
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");

    const QString master = QStringLiteral("/opt/Gate wright/MASTER");
    const QString plant = QStringLiteral("/opt/Gate wright/PROJECTS/My Plant");
    const QString firmware = QStringLiteral("/opt/Gate wright/MASTER/sim40723.sim");
    const QString images = QStringLiteral("/opt/Gate wright/PROJECTS/My Plant/bin/");

    QTest::newRow("blanks in both folders")
        << "/dev/ttyUSB0" << 0 << true << master << plant
        << "/dev/ttyUSB0 FW FR PW PR \"/opt/Gate wright/MASTER/sim40723.sim\" "
           "\"/opt/Gate wright/PROJECTS/My Plant/bin/\""
        << QStringList{"/dev/ttyUSB0", "FW", "FR", "PW", "PR", firmware, images};
    // Both paths are passed whatever is updated.
    QTest::newRow("firmware only") << "/dev/ttyS2" << 1 << false << master << plant
                                   << "/dev/ttyS2 FW NO NO NO \"/opt/Gate wright/MASTER/sim40723.sim\" "
                                      "\"/opt/Gate wright/PROJECTS/My Plant/bin/\""
                                   << QStringList{"/dev/ttyS2", "FW", "NO", "NO", "NO", firmware, images};
    QTest::newRow("configuration only")
        << "/dev/ttyS2" << 2 << true << master << plant
        << "/dev/ttyS2 NO NO PW PR \"/opt/Gate wright/MASTER/sim40723.sim\" "
           "\"/opt/Gate wright/PROJECTS/My Plant/bin/\""
        << QStringList{"/dev/ttyS2", "NO", "NO", "PW", "PR", firmware, images};
    // Without a port the device folder stands alone, so the words keep their places.
    QTest::newRow("no port")
        << "" << 0 << false << "/srv/gw/MASTER"
        << "/srv/gw/PROJECTS/A"
        << "/dev/ FW NO PW NO \"/srv/gw/MASTER/sim40723.sim\" \"/srv/gw/PROJECTS/A/bin/\""
        << QStringList{
               "/dev/", "FW", "NO", "PW", "NO", "/srv/gw/MASTER/sim40723.sim", "/srv/gw/PROJECTS/A/bin/"};
    // With option -1 the four words are left out altogether, even though readBack is set, and the
    // paths follow the port directly.
    QTest::newRow("no option selected")
        << "/dev/ttyS0" << -1 << true << "/srv/gw/MASTER"
        << "/srv/gw/PROJECTS/A"
        << "/dev/ttyS0 \"/srv/gw/MASTER/sim40723.sim\" \"/srv/gw/PROJECTS/A/bin/\""
        << QStringList{"/dev/ttyS0", "/srv/gw/MASTER/sim40723.sim", "/srv/gw/PROJECTS/A/bin/"};
    // The separator at the end of the master folder must not be doubled before the file name,
    // while double blanks and a blank before a slash have to come through unchanged.
    QTest::newRow("runs of blanks and a separator at the end")
        << "/dev/ttyACM0" << 0 << true << "/a  b /MASTER/"
        << "/a  b /PROJECTS/x  y"
        << "/dev/ttyACM0 FW FR PW PR \"/a  b /MASTER/sim40723.sim\" \"/a  b /PROJECTS/x  y/bin/\""
        << QStringList{"/dev/ttyACM0",
                       "FW",
                       "FR",
                       "PW",
                       "PR",
                       "/a  b /MASTER/sim40723.sim",
                       "/a  b /PROJECTS/x  y/bin/"};
}

void TestBootCommandLine::compose()
{
    QFETCH(QString, port);
    QFETCH(int, option);
    QFETCH(bool, readBack);
    QFETCH(QString, master);
    QFETCH(QString, configuration);
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);

    const QString composed = BootCommandLine::compose(port, option, readBack, master, configuration);
    QCOMPARE(composed, onThisSystem(text, port));
    // What the updater takes from it with its own splitting.
    QStringList expected;
    // While expected is empty the argument is the port and is converted as such; the later ones
    // are converted as plain paths. Words such as FW contain no slash and stay the same.
    for (const QString &argument : arguments)
        expected << onThisSystem(argument, expected.isEmpty() ? port : QString());
    // The last folder ends in a separator right before the closing quote. In Windows form split()
    // therefore has to take a backslash and a quote as the end of the argument, not as an escaped
    // quote.
    QCOMPARE(WindowsCommandLine::split(composed), expected);
}

// The result is a plain program path, so the blank in the folder brings no quotes with it.
void TestBootCommandLine::updaterProgram()
{
#ifdef Q_OS_WIN
    QCOMPARE(BootCommandLine::updaterProgram("/opt/Gate wright"),
             QString("\\opt\\Gate wright\\SER_40723_Update.exe"));
#else
    QCOMPARE(BootCommandLine::updaterProgram("/opt/Gate wright"),
             QString("/opt/Gate wright/SER_40723_Update"));
#endif
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestBootCommandLine)
#include "tst_bootcommandline.moc"
