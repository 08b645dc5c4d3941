/*
 * Opens the dialog behind Btn_Open from the started main window and checks which PROJECTS folders
 * it lists, which line it preselects and what OK, a double click or Cancel leaves behind. Folders
 * are made before start(), and each runDialog() call plays an action inside the modal dialog. The
 * outcome is read mainly from the fixture's state and the two status labels. The last tests cover
 * an empty list, where the result depends on whether a configuration was chosen earlier in the
 * same run.
 */
#include "MessageBox.h"
#include "ModalDriver.h"
#include "ShellFixture.h"
#include "TFGatewrightFirmWare.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace {

QStringList statusLines(QWidget &window)
{
    return {window.findChild<QLabel *>("L_Name_Conf")->text(),
            window.findChild<QLabel *>("L_Name_Conf_L2")->text()};
}

const QStringList noConfiguration = {"None Configuration Opened ",
                                     "Use Step1 to open or create new configuration"};

QStringList openConfiguration(const QString &name)
{
    return {"Opened Configuration of the Converter : ", name};
}

QListWidget *list(QWidget *dialog)
{
    return dialog->findChild<QListWidget *>("ListBox1");
}

// Collects the texts from top to bottom, so comparing the result checks the order of the list as
// well as its content.
QStringList lines(QWidget *dialog)
{
    QStringList result;
    for (int i = 0; i < list(dialog)->count(); ++i)
        result << list(dialog)->item(i)->text();
    return result;
}

QAbstractButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAbstractButton *>(name);
}

} // namespace

class TestOpenConf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dialogTextsAndResizing();
    void preselection_data();
    void preselection();
    void clickedLineIsOpened_data();
    void clickedLineIsOpened();
    void cancelChangesNothing();
    void restoringAfterMinimiseKeepsTheChoice();
    void emptyListWithNothingChosen();
    void emptyListKeepsLastChoice();

private:
    void runDialog(const std::function<void(QWidget *)> &action);

    std::unique_ptr<ShellFixture> fixture;
};

void TestOpenConf::init()
{
    fixture = std::make_unique<ShellFixture>();
    QVERIFY(fixture->isValid());
    MessageBox::scriptAnswers();
}

void TestOpenConf::cleanup()
{
    fixture.reset();
    MessageBox::stopScripting();
}

void TestOpenConf::runDialog(const std::function<void(QWidget *)> &action)
{
    ModalDriver driver;
    // The action has to be in place before the click, which returns only once the dialog has
    // closed. The two checks after it prove that the action ran and that no modal window was left
    // open.
    driver.onNextModal(action);
    fixture->window().findChild<QAbstractButton *>("Btn_Open")->click();
    QVERIFY(driver.wasServed());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestOpenConf::dialogTextsAndResizing()
{
    fixture->start();
    runDialog([](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QString("FOpenConf"));
        QCOMPARE(dialog->windowTitle(), QString("Open Configuration"));
        QCOMPARE(dialog->size(), QSize(377, 351));
        QCOMPARE(dialog->findChild<QLabel *>("L_SW_Code")->text(), QString("RE40723"));
        QCOMPARE(dialog->findChild<QLabel *>("L_SW_Desc")->text(), QString("Open an Existing Configuration"));
        QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QString("List of Avaliable Configurations"));
        QCOMPARE(list(dialog)->toolTip(), QString("Select from this list the configuration to open"));
        QCOMPARE(button(dialog, "Btn_OK")->text(), QString("OK"));
        QCOMPARE(button(dialog, "Btn_OK")->toolTip(), QString("Open the Selected Configuration"));
        QCOMPARE(button(dialog, "Btn_Cancel")->text(), QString("Cancel"));
        QCOMPARE(button(dialog, "Btn_Cancel")->toolTip(), QString("Cancel open of Configuration"));

        // The list grows with the window; the buttons keep their distance to the right edge.
        const QRect listBefore = list(dialog)->geometry();
        // right() is one less than the true edge, but the same offset is in both measurements and
        // cancels out.
        const int okGapBefore = dialog->width() - button(dialog, "Btn_OK")->geometry().right();
        // From 377 by 351 this adds 143 in width and 109 in height, the amounts the list has to
        // gain.
        dialog->resize(520, 460);
        // Retried until the layout has followed the resize; once the width fits, the remaining
        // geometry is compared directly.
        QTRY_COMPARE(list(dialog)->width(), listBefore.width() + 143);
        QCOMPARE(list(dialog)->height(), listBefore.height() + 109);
        QCOMPARE(dialog->width() - button(dialog, "Btn_OK")->geometry().right(), okGapBefore);
        button(dialog, "Btn_Cancel")->click();
    });
}

void TestOpenConf::preselection_data()
{
    QTest::addColumn<QString>("openFolder"); // the open configuration's folder name, as the state holds it
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("selected");

    // Order ignoring case: sorting by character code would give Beta, Zeta, alpha, gamma 2.
    const QStringList all = {"alpha", "Beta", "gamma 2", "Zeta"};
    QTest::newRow("the open configuration") << "gamma 2" << all << "gamma 2";
    QTest::newRow("open name in other case") << "BETA" << all << "Beta";
    QTest::newRow("none open: the first line") << "" << all << "alpha";
    QTest::newRow("open one missing: the first line") << "Removed" << all << "alpha";
}

void TestOpenConf::preselection()
{
    QFETCH(QString, openFolder);
    QFETCH(QStringList, shown);
    QFETCH(QString, selected);

    // Made in an order other than the expected one. Of these, .hidden and a:b must not be listed,
    // nor the plain file notes.txt.
    for (const char *folder : {"Zeta", "Beta", "alpha", "gamma 2", ".hidden", "a:b"})
        fixture->makeFolder(QStringLiteral("PROJECTS/") + folder);
    fixture->writeFile("PROJECTS/notes.txt", "not a configuration");
    fixture->start();
    // The test changes only Path_Configuration, after start(), so the preselection has to come
    // from the path. For BETA the path ends in PROJECTS/BETA, the line Beta is selected and OK
    // puts the listed spelling into the state.
    ConfiguratorState &state = fixture->state();
    // As on a file system that ignores case, the open folder may be spelt otherwise than listed.
    if (!openFolder.isEmpty())
        state.Path_Configuration = QDir(state.Path_Projects).filePath(openFolder);

    QStringList listed;
    QString current;
    runDialog([&](QWidget *dialog) {
        listed = lines(dialog);
        // currentItem() is null when no line is current; the empty text then fails the comparison
        // instead of crashing the test.
        current = list(dialog)->currentItem() ? list(dialog)->currentItem()->text() : QString();
        button(dialog, "Btn_OK")->click();
    });
    QCOMPARE(listed, shown);
    QCOMPARE(current, selected);
    QCOMPARE(state.Project_Name, selected);
    QCOMPARE(state.Path_Configuration, fixture->path("PROJECTS/" + selected));
    QCOMPARE(state.File_ParGen, fixture->path("PROJECTS/" + selected + "/ParGen.xml"));
    QCOMPARE(statusLines(fixture->window()), openConfiguration(selected));
}

void TestOpenConf::clickedLineIsOpened_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click and OK") << false;
    QTest::newRow("double click") << true;
}

void TestOpenConf::clickedLineIsOpened()
{
    QFETCH(bool, doubleClick);

    for (const char *folder : {"One", "Three", "Two"})
        fixture->makeFolder(QStringLiteral("PROJECTS/") + folder);
    // One is open, so without the click OK would open the preselected One, not Two.
    fixture->writeSettings("One");
    fixture->start();
    runDialog([&](QWidget *dialog) {
        QListWidget *listBox = list(dialog);
        // Row 2 is Two, because the list is sorted One, Three, Two.
        const QPoint centre = listBox->visualItemRect(listBox->item(2)).center();
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list widget.
        QTest::mouseClick(listBox->viewport(), Qt::LeftButton, {}, centre);
        // The double click replaces OK: runDialog() afterwards requires that the dialog has
        // closed.
        if (doubleClick)
            QTest::mouseDClick(listBox->viewport(), Qt::LeftButton, {}, centre);
        else
            button(dialog, "Btn_OK")->click();
    });
    QCOMPARE(fixture->state().Project_Name, QString("Two"));
    QCOMPARE(statusLines(fixture->window()), openConfiguration("Two"));
}

void TestOpenConf::restoringAfterMinimiseKeepsTheChoice()
{
    for (const char *folder : {"One", "Three", "Two"})
        fixture->makeFolder(QStringLiteral("PROJECTS/") + folder);
    fixture->writeSettings("One");
    fixture->start();
    runDialog([&](QWidget *dialog) {
        list(dialog)->setCurrentRow(2);
        fixture->makeFolder(QStringLiteral("PROJECTS/Four")); // not listed until shown again
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        QCoreApplication::instance()->notify(dialog, &restored);
        // A rebuilt list would hold four lines with Four among them, and the choice would fall
        // back to One, the open configuration.
        QCOMPARE(list(dialog)->count(), 3);
        QCOMPARE(list(dialog)->currentRow(), 2);
        button(dialog, "Btn_OK")->click();
    });
    QCOMPARE(fixture->state().Project_Name, QString("Two"));
}

void TestOpenConf::cancelChangesNothing()
{
    for (const char *folder : {"One", "Two"})
        fixture->makeFolder(QStringLiteral("PROJECTS/") + folder);
    fixture->writeSettings("One");
    fixture->start();
    runDialog([](QWidget *dialog) {
        list(dialog)->setCurrentRow(1);
        button(dialog, "Btn_Cancel")->click();
    });
    QCOMPARE(fixture->state().Project_Name, QString("One"));
    QCOMPARE(fixture->state().Path_Configuration, fixture->path("PROJECTS/One"));
    QCOMPARE(statusLines(fixture->window()), openConfiguration("One"));
}

void TestOpenConf::emptyListWithNothingChosen()
{
    fixture->makeFolder("PROJECTS/.hidden");
    fixture->start();
    // Minus one cannot be a real count, so the check for 0 also proves that the action ran.
    int count = -1;
    runDialog([&](QWidget *dialog) {
        count = list(dialog)->count();
        button(dialog, "Btn_OK")->click();
    });
    QCOMPARE(count, 0);
    QCOMPARE(fixture->state().Project_Name, QString());
    QCOMPARE(fixture->state().Path_Configuration, QString());
    QCOMPARE(statusLines(fixture->window()), noConfiguration);
    // OK on an empty list closes the dialog without an error box and leaves the state empty.
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
}

void TestOpenConf::emptyListKeepsLastChoice()
{
    fixture->makeFolder("PROJECTS/Gone");
    fixture->start();
    // With nothing open the first line is preselected, so OK alone chooses Gone.
    runDialog([](QWidget *dialog) { button(dialog, "Btn_OK")->click(); });
    QCOMPARE(fixture->state().Project_Name, QString("Gone"));

    // The folder disappears while the program runs; the next showing lists nothing and OK applies
    // the name chosen before.
    QVERIFY(QDir(fixture->path("PROJECTS/Gone")).removeRecursively());
    int count = -1;
    runDialog([&](QWidget *dialog) {
        count = list(dialog)->count();
        QVERIFY(!list(dialog)->currentItem());
        button(dialog, "Btn_OK")->click();
    });
    QCOMPARE(count, 0);
    // Unlike in emptyListWithNothingChosen(), a name was chosen before, and it is kept although
    // its folder no longer exists.
    QCOMPARE(fixture->state().Project_Name, QString("Gone"));
    QCOMPARE(statusLines(fixture->window()), openConfiguration("Gone"));
}

#include "TestEntry.h"
QTEST_MAIN(TestOpenConf)
#include "tst_openconf.moc"
