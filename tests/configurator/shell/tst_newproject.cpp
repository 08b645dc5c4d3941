/*
 * Opens the dialog behind Btn_New from the started main window and checks its texts, the names it
 * accepts or refuses, the ways to cancel it and what its name field holds. A test first prepares
 * files and settings in the fixture, then calls start(), then passes an action to runDialog(),
 * which plays it inside the modal dialog. What the dialog did is read from the status labels, the
 * fixture's state, the folders on disk and the texts recorded by MessageBox. QtTest calls init()
 * and cleanup() around each data row, so rows share no fixture.
 */
#include "MessageBox.h"
#include "ModalDriver.h"
#include "ShellFixture.h"
#include "TFGatewrightFirmWare.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace {

// Both labels must exist under these object names, since the pointers are used unchecked. Tests
// compare the pair as one list, so a change in only one line is caught too.
QStringList statusLines(QWidget &window)
{
    return {window.findChild<QLabel *>("L_Name_Conf")->text(),
            window.findChild<QLabel *>("L_Name_Conf_L2")->text()};
}

QAbstractButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAbstractButton *>(name);
}

QLineEdit *nameField(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>("E_New_Proj");
}

} // namespace

class TestNewProject : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dialogTexts();
    void refusedNames_data();
    void refusedNames();
    void created_data();
    void created();
    void cancelled_data();
    void cancelled();
    void everyShowingStartsEmpty();
    void restoringAfterMinimiseKeepsTheTypedName();

private:
    // Opens the dialog with Btn_New and runs the action inside it.
    void runDialog(const std::function<void(QWidget *)> &action);

    std::unique_ptr<ShellFixture> fixture;
};

void TestNewProject::init()
{
    fixture = std::make_unique<ShellFixture>();
    QVERIFY(fixture->isValid());
    MessageBox::scriptAnswers();
}

void TestNewProject::cleanup()
{
    fixture.reset();
    MessageBox::stopScripting();
}

void TestNewProject::runDialog(const std::function<void(QWidget *)> &action)
{
    ModalDriver driver;
    // Registered before the click, because click() returns only after the modal dialog has closed.
    // Each action in these tests closes the dialog itself, with a button, a key or close().
    driver.onNextModal(action);
    fixture->window().findChild<QAbstractButton *>("Btn_New")->click();
    // Without this check a click that opened no dialog would pass silently, as the comparisons
    // inside the action would never have run.
    QVERIFY(driver.wasServed());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestNewProject::dialogTexts()
{
    fixture->start();
    runDialog([](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QString("FNew_Project"));
        QCOMPARE(dialog->windowTitle(), QString("Create New Configuration"));
        QCOMPARE(dialog->size(), QSize(331, 162));
        QCOMPARE(dialog->findChild<QLabel *>("L_SW_Code")->text(), QString("RE40723"));
        QCOMPARE(dialog->findChild<QLabel *>("L_SW_Desc")->text(), QString("Create New Configuration"));
        QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QString("Name of the new Configuration"));
        QCOMPARE(nameField(dialog)->toolTip(), QString("Insert here the name of new configuration"));
        QCOMPARE(button(dialog, "Btn_OK")->text(), QString("OK"));
        QCOMPARE(button(dialog, "Btn_OK")->toolTip(), QString("Confirm the Name of new Configuration"));
        QCOMPARE(button(dialog, "Btn_Cancel")->text(), QString("Cancel"));
        QCOMPARE(button(dialog, "Btn_Cancel")->toolTip(), QString("Cancel the New Configuration"));
        button(dialog, "Btn_Cancel")->click();
    });
}

void TestNewProject::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString invalid = QStringLiteral("Error! Name project is not valid");
    const QString exists =
        QStringLiteral("Error! Name project is not valid because directory already exists");
    // Differs from the invalid text only in the capital P of Project, so the rows tell an empty
    // name from a malformed one.
    const QString empty = QStringLiteral("Error! Name Project is not valid");
    QTest::newRow("empty") << "" << empty;
    QTest::newRow("existing") << "Plant" << exists;
    // Only Plant exists, so this row needs a comparison that ignores case even where the file
    // system does not.
    QTest::newRow("existing in other case") << "pLANT" << exists;
    QTest::newRow("colon") << "a:b" << invalid;
    QTest::newRow("question mark") << "why?" << invalid;
    QTest::newRow("slash") << "x/y" << invalid;
    QTest::newRow("device name") << "COM3" << invalid;
    // Only the trailing blank is refused: created() makes a configuration whose name begins with
    // one.
    QTest::newRow("trailing blank") << "Line " << invalid;
    QTest::newRow("dot dot") << ".." << invalid;
    QTest::newRow("leading dot") << ".plant" << invalid;
}

void TestNewProject::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    // Gives the existing rows a folder to collide with and, through the settings, a configuration
    // that is open before the dialog. A refusal must leave that one open.
    fixture->makeFolder("PROJECTS/Plant/bin");
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    const QStringList before = statusLines(window);

    bool stayedOpen = false;
    runDialog([&](QWidget *dialog) {
        nameField(dialog)->setText(name);
        button(dialog, "Btn_OK")->click();
        stayedOpen = dialog->isVisible();
        // The name stays for the user to correct.
        QCOMPARE(nameField(dialog)->text(), name);
        button(dialog, "Btn_Cancel")->click();
    });
    QVERIFY(stayedOpen);
    QCOMPARE(MessageBox::shownTexts(), QStringList{message});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    QCOMPARE(fixture->entries("PROJECTS"), QStringList{"Plant/"});
    // Looks beside PROJECTS as well, since a name such as .. points outside that folder.
    QCOMPARE(fixture->entries("."), (QStringList{"Gatewright.xml", "LANGUAGE/", "MASTER/", "PROJECTS/"}));
    QCOMPARE(fixture->state().Project_Name, QString("Plant"));
    QCOMPARE(statusLines(window), before);
}

void TestNewProject::created_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("OK button") << false;
    QTest::newRow("Enter in the name field") << true;
}

void TestNewProject::created()
{
    QFETCH(bool, byEnter);

    // A firmware file is on hand, yet the new bin folder is expected to be empty below: creating a
    // configuration does not copy it.
    fixture->writeFile("MASTER/sim40723.sim", "firmware");
    TFGatewrightFirmWare &window = fixture->start();
    runDialog([&](QWidget *dialog) {
        // Sent as key events, unlike setText() elsewhere, so any input filtering of the field
        // would apply. The leading blank must survive into folder, state and label.
        QTest::keyClicks(nameField(dialog), " Line 4");
        if (byEnter)
            QTest::keyClick(nameField(dialog), Qt::Key_Return);
        else
            button(dialog, "Btn_OK")->click();
        QVERIFY(!dialog->isVisible());
    });

    QCOMPARE(MessageBox::shownTexts(), QStringList{});
    QCOMPARE(statusLines(window), (QStringList{"Opened Configuration of the Converter : ", " Line 4"}));
    QCOMPARE(fixture->entries("PROJECTS"), QStringList{" Line 4/"});
    QCOMPARE(fixture->entries("PROJECTS/ Line 4"), QStringList{"bin/"});
    QCOMPARE(fixture->entries("PROJECTS/ Line 4/bin"), QStringList{});
    const ConfiguratorState &state = fixture->state();
    QCOMPARE(state.Project_Name, QString(" Line 4"));
    QCOMPARE(state.Path_Configuration, fixture->path("PROJECTS/ Line 4"));
    QCOMPARE(state.File_COB_Request, fixture->path("PROJECTS/ Line 4/COB_Request.xml"));

    // The new configuration is the one reopened at the next start.
    fixture->stop();
    // Nothing is set between stop() and start(), so the name can only come from what the first run
    // stored.
    TFGatewrightFirmWare &again = fixture->start();
    QCOMPARE(statusLines(again), (QStringList{"Opened Configuration of the Converter : ", " Line 4"}));
}

void TestNewProject::cancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("Escape key") << "escape";
    QTest::newRow("close box") << "close";
}

void TestNewProject::cancelled()
{
    QFETCH(QString, how);

    TFGatewrightFirmWare &window = fixture->start();
    runDialog([&](QWidget *dialog) {
        nameField(dialog)->setText("Never");
        if (how == "cancel")
            button(dialog, "Btn_Cancel")->click();
        else if (how == "escape")
            QTest::keyClick(nameField(dialog), Qt::Key_Escape);
        else
            dialog->close();
    });
    QCOMPARE(fixture->entries("PROJECTS"), QStringList{});
    QCOMPARE(fixture->state().Project_Name, QString());
    QCOMPARE(statusLines(window),
             (QStringList{"None Configuration Opened ", "Use Step1 to open or create new configuration"}));
}

void TestNewProject::everyShowingStartsEmpty()
{
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    runDialog([](QWidget *dialog) {
        nameField(dialog)->setText("Draft");
        button(dialog, "Btn_Cancel")->click();
    });
    // Starts non-empty, so the final comparison cannot pass if the second action never ran.
    QString shownText = "not shown";
    bool focused = false;
    runDialog([&](QWidget *dialog) {
        shownText = nameField(dialog)->text();
        // Focus may arrive through the event loop, hence the retry. On failure the macro leaves
        // the lambda and focused stays false.
        QTRY_VERIFY(QApplication::focusWidget() == nameField(dialog));
        focused = true;
        button(dialog, "Btn_Cancel")->click();
    });
    QCOMPARE(shownText, QString());
    QVERIFY(focused);
}

void TestNewProject::restoringAfterMinimiseKeepsTheTypedName()
{
    fixture->start().show();
    QString afterRestore;
    runDialog([&](QWidget *dialog) {
        nameField(dialog)->setText("Half typed");
        // What the window system sends when the dialog comes back from the task bar.
        QShowEvent restored;
        // An ordinary showing starts with an empty field, as everyShowingStartsEmpty() checks; the
        // spontaneous flag is what marks this event as coming from the window system instead.
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Calls notify() directly because sendEvent() would reset the spontaneous flag before
        // delivery.
        QCoreApplication::instance()->notify(dialog, &restored);
        afterRestore = nameField(dialog)->text();
        button(dialog, "Btn_Cancel")->click();
    });
    QCOMPARE(afterRestore, QString("Half typed"));
}

#include "TestEntry.h"
QTEST_MAIN(TestNewProject)
#include "tst_newproject.moc"
