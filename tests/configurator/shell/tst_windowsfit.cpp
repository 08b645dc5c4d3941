// Every window of the configurator fits a 1366 x 768 screen, at 100 % and at 150 % scale: the
// window and its buttons lie on the screen. Each scale runs in a process of its own, since the
// scale and the screen are fixed when the application starts.

#include "ShellFixture.h"
#include "TFGatewrightFirmWare.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

// QtTest calls init() before each row of fits_data() and cleanup() after it, so one window's state
// can't leak into the next row.
class TestWindowsFit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fits_data();
    void fits();

private:
    std::unique_ptr<ShellFixture> fixture;
};

void TestWindowsFit::init()
{
    // The folder and the settings have to be in place before fits() calls start().
    fixture = std::make_unique<ShellFixture>();
    fixture->makeFolder("PROJECTS/Plant/bin");
    fixture->writeSettings("Plant");
}

void TestWindowsFit::cleanup()
{
    // Runs even when a failed check has left fits() early, before its close(). The reference to
    // the main window that fits() got from the fixture isn't used after this.
    fixture.reset();
}

void TestWindowsFit::fits_data()
{
    QTest::addColumn<QString>("window"); // class name; empty: the main window
    QTest::newRow("main window") << QString();
    for (const char *name :
         {"TFNew_Project", "TFOpenConf", "TFAbout", "TFSoftOptions", "TFParGen", "TFCOB_Request_723",
          "TFCOB_Setting_723", "TFBoot", "TFCheckReport", "TFWatch", "TFTrial"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWindowsFit::fits()
{
    QFETCH(QString, window);
    TFGatewrightFirmWare &main = fixture->start();
    main.show();
    QWidget *shown = &main;
    if (!window.isEmpty()) {
        shown = nullptr;
        // The dialogs must already exist as descendants of the main window once start() returns.
        // The class name has to match exactly, so a renamed dialog fails its row instead of being
        // passed over.
        for (QDialog *dialog : main.findChildren<QDialog *>()) {
            if (window == QLatin1String(dialog->metaObject()->className()))
                shown = dialog;
        }
        QVERIFY2(shown, qPrintable(window));
        shown->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QTest::qWait(50);
    const QRect screen = shown->screen()->availableGeometry();
    // Proves that the screen file and the scale took effect before anything is measured against
    // them. At 1.5 the screen is 911 x 512 in device-independent pixels: 1366 / 1.5 = 910.67,
    // rounded up.
    QCOMPARE(screen.size(),
             QSize(qRound(1366 / qApp->devicePixelRatio()), qRound(768 / qApp->devicePixelRatio())));
    const QRect geometry = shown->frameGeometry();
    QVERIFY2(screen.contains(geometry), qPrintable(QStringLiteral("%1 %2x%3 at %4,%5 on %6x%7")
                                                       .arg(window)
                                                       .arg(geometry.width())
                                                       .arg(geometry.height())
                                                       .arg(geometry.x())
                                                       .arg(geometry.y())
                                                       .arg(screen.width())
                                                       .arg(screen.height())));
    // Every button can be reached: in the window, or on a page that scrolls within it.
    for (const QPushButton *button : shown->findChildren<QPushButton *>()) {
        // A search from the main window also finds the buttons of its child dialogs; window()
        // drops these, as they have rows of their own. Buttons on hidden pages are skipped too.
        if (!button->isVisibleTo(shown) || button->window() != shown)
            continue;
        // Climbing on past the first scroll area makes the outermost one win. A button far down a
        // long page is then judged by the area's own rectangle, not by its scrolled position.
        const QWidget *outermost = button;
        for (const QWidget *parent = button->parentWidget(); parent && parent != shown;
             parent = parent->parentWidget()) {
            if (qobject_cast<const QScrollArea *>(parent))
                outermost = parent;
        }
        const QRect place(outermost->mapTo(shown, QPoint(0, 0)),
                          outermost == button ? button->size() : outermost->size());
        QVERIFY2(shown->rect().contains(place), qPrintable(window + ": " + button->objectName()));
    }
    shown->close();
}

// Runs the class once at each scale, each in a child process with its own screen.
int runAtScales(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    int failures = 0;
    for (const char *scale : {"1", "1.5"}) {
        // The fork comes before any QApplication exists, so each child builds its own from the
        // variables set below; set after the constructor, they would come too late.
        const pid_t child = fork();
        if (child == 0) {
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
            qputenv("QT_SCALE_FACTOR", scale);
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
            QApplication app(argc, argv);
            TestWindowsFit test;
            std::printf("At %s x scale:\n", scale);
            // _exit() doesn't flush stdio buffers, so without this the heading could be lost.
            std::fflush(stdout);
            // Ends the child without running destructors, so the temporary folder stays for the
            // next scale and the parent removes it. The exit status carries the number of failed
            // tests.
            _exit(QTest::qExec(&test, argc, argv));
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit status and counts as one failure: two failed
        // tests at 1 and a crash at 1.5 give 3.
        failures += WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    return failures;
}

#include "TestEntry.h"
int main(int argc, char *argv[])
{
    return runAtScales(argc, argv);
}
#include "tst_windowsfit.moc"
