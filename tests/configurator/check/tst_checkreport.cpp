/*
 * Drives the main window by its buttons and checks how the findings of a configuration reach the
 * user: in the report before an update, in the report opened on its own, and as marks in the
 * editors. Configuration files are written first, since the window reads them when the fixture
 * starts it. A click that opens a modal dialog does not return until the dialog closes, so each
 * test first gives a ModalDriver a handler to run inside the next dialog. Handlers copy what they
 * see into local variables, which the test checks once the click is over.
 */
#include "ConfigurationFixture.h"
#include "GridTableModel.h"
#include "GridTableView.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "ShellFixture.h"
#include "TFCOB_Request_723.h"
#include "TFCheckReport.h"
#include "TFGatewrightFirmWare.h"
#include "TFParGen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// A missing button fails with its name as the message, but the failure leaves only this helper,
// not the calling test.
void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(name);
    QVERIFY2(button, name);
    button->click();
}

// Column 1 of the list holds the place of a finding. The result is null when the list or the place
// is missing; otherwise the item still belongs to the list and lives no longer than the report.
QTreeWidgetItem *findingAt(QWidget *report, const QString &place)
{
    auto *list = report->findChild<QTreeWidget *>("LV_Findings");
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(1) == place)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// The extra pixel allows for rounding; text must be higher than this to count as wrapped.
int oneLineHeight(const QWidget &window)
{
    return window.fontMetrics().height() + 1;
}

} // namespace

class TestCheckReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updateDeviceGoesBackBeforeComposing();
    void updateDeviceGoesOn();
    void findingWrapsInANarrowWindow();
    void errorsTakeASecondYes_data();
    void errorsTakeASecondYes();
    void cleanConfigurationOpensTheUpdateAtOnce();
    void doubleClickOpensTheEditorAtTheCell();
    void tableMarksFollowTyping();
    void parameterFieldMarks();

private:
    // A configuration "Plant" whose write row 2 overlaps row 1 (a warning) and is open.
    TFGatewrightFirmWare &startWithOverlap();

    // Made anew by init() and dropped by cleanup(), so no test sees the files or the window of
    // another.
    std::unique_ptr<ShellFixture> fixture;
};

void TestCheckReport::init()
{
    fixture = std::make_unique<ShellFixture>();
    QVERIFY(fixture->isValid());
    // From here on message boxes are answered by script and their texts recorded, so none of them
    // waits for a user.
    MessageBox::scriptAnswers();
}

void TestCheckReport::cleanup()
{
    // The fixture goes while scripting is still on, so a message box raised on the way out would
    // not stop the run.
    fixture.reset();
    MessageBox::stopScripting();
}

// The first write row covers four registers and the second starts at address 12. Whether they
// overlap also rests on the fixture's defaults for the fields left out here, so a change to those
// defaults can break the tests that use this.
TFGatewrightFirmWare &TestCheckReport::startWithOverlap()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x010")});
    configuration.writeSettings({ConfigurationFixture::settingRow("COB=0x020;Quantity=4"),
                                 ConfigurationFixture::settingRow("COB=0x021;Address_Word=12")});
    // Must come before start(): it names the configuration that the window opens.
    fixture->writeSettings("Plant");
    return fixture->start();
}

void TestCheckReport::updateDeviceGoesBackBeforeComposing()
{
    TFGatewrightFirmWare &window = startWithOverlap();
    ModalDriver driver;
    QString summary;
    bool overlapListed = false;
    driver.onNextModal([&](QWidget *report) {
        QCOMPARE(report->objectName(), QString("TFCheckReport"));
        QVERIFY(report->findChild<QPushButton *>("Btn_GoOn")->isVisible());
        // Looked up and copied here because the report's items may be gone once the dialog has
        // closed.
        overlapListed = findingAt(report, "COB Setting, row 2, Register Address") != nullptr;
        summary = report->findChild<QLabel *>("L_Summary")->text();
        click(report, "Btn_GoBack");
    });
    click(&window, "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    QVERIFY(overlapListed);
    QVERIFY2(
        summary.startsWith(QString::fromUtf8("0 errors, 1 warning \u2014 estimated Modbus cycle 128 ms")),
        qPrintable(summary));
    // Going back must end the update before any image is written.
    QCOMPARE(fixture->entries("PROJECTS/Plant/bin"), QStringList{});
}

void TestCheckReport::updateDeviceGoesOn()
{
    TFGatewrightFirmWare &window = startWithOverlap();
    ModalDriver reportDriver;
    ModalDriver bootDriver;
    QString next;
    reportDriver.onNextModal([&](QWidget *report) {
        // The second driver is armed inside the first handler. Armed at the start, it would wait
        // for the same next dialog and could take the report for the update dialog.
        bootDriver.onNextModal([&](QWidget *boot) { next = boot->objectName(); });
        click(report, "Btn_GoOn");
    });
    click(&window, "Btn_CreateBin");
    // The update dialog may open only after the click has returned, so the test waits for it for
    // up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(bootDriver.wasServed(), 30000);
    QCOMPARE(next, QString("FBoot"));
    QCOMPARE(fixture->entries("PROJECTS/Plant/bin"), (QStringList{"bank1.bin", "bank2.bin"}));
}

void TestCheckReport::findingWrapsInANarrowWindow()
{
    TFGatewrightFirmWare &window = startWithOverlap();
    ModalDriver driver;
    int needed = 0;
    int shown = 0;
    driver.onNextModal([&](QWidget *report) {
        // The rows get their new heights through events, so the event loop runs for a moment
        // before anything is measured.
        report->resize(520, report->height());
        QTest::qWait(50);
        auto *list = report->findChild<QTreeWidget *>("LV_Findings");
        QTreeWidgetItem *item = findingAt(report, "COB Setting, row 2, Register Address");
        QVERIFY(item);
        // The 8 pixels allow for the margins around the text in its cell. The rectangle below is
        // 10000 high so that only the width limits the text, and its measured height is what the
        // wrapped finding needs.
        const int width = list->columnWidth(2) - 8;
        needed = list->fontMetrics()
                     .boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, item->text(2))
                     .height();
        shown = list->visualItemRect(item).height();
        click(report, "Btn_GoBack");
    });
    click(&window, "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    // The whole finding is in its row, on as many lines as it takes.
    QVERIFY2(needed > oneLineHeight(window) && shown >= needed,
             qPrintable(QString("%1 < %2").arg(shown).arg(needed)));
}

void TestCheckReport::errorsTakeASecondYes_data()
{
    QTest::addColumn<bool>("secondYes");
    QTest::newRow("no: the report stays") << false;
    QTest::newRow("yes: on to compose") << true;
}

void TestCheckReport::errorsTakeASecondYes()
{
    QFETCH(bool, secondYes);
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    // Device address 0 lies outside 1 to 247. One such row in each table makes the 2 errors named
    // in the question below.
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x010;ID_Modbus=0")});
    configuration.writeSettings({ConfigurationFixture::settingRow("COB=0x020;ID_Modbus=0")});
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    ModalDriver driver;
    ModalDriver bootDriver; // closes the update dialog, should compose take these rows
    bool goBackIsDefault = false;
    bool openAfterGoOn = false;
    driver.onNextModal([&](QWidget *report) {
        // With errors present the Enter key must lead back, not on to the update.
        goBackIsDefault = report->findChild<QPushButton *>("Btn_GoBack")->isDefault();
        // The first answer goes to the question about the errors; the second is there for a
        // further box, should one come.
        MessageBox::scriptAnswers({secondYes, true});
        if (secondYes)
            bootDriver.onNextModal([](QWidget *) {}, 2000);
        click(report, "Btn_GoOn");
        // After a "no" the report is still open and has to be closed here, or the click that
        // opened it would never return.
        openAfterGoOn = report->isVisible();
        if (openAfterGoOn)
            click(report, "Btn_GoBack");
    });
    click(&window, "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    QVERIFY(goBackIsDefault);
    QVERIFY(!MessageBox::shownTexts().isEmpty());
    QCOMPARE(
        MessageBox::shownTexts().first(),
        QString("The configuration has 2 errors. Compose the image and update the device all the same?"));
    QCOMPARE(openAfterGoOn, !secondYes);
}

void TestCheckReport::cleanConfigurationOpensTheUpdateAtOnce()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    // A transmit PDO read as CANopen means it: a note only, which does not stop the update.
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x181")});
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    ModalDriver driver;
    QString first;
    driver.onNextModal([&](QWidget *modal) { first = modal->objectName(); });
    click(&window, "Btn_CreateBin");
    // The first dialog is already the update dialog, so no report came before it.
    QCOMPARE(first, QString("FBoot"));
}

void TestCheckReport::doubleClickOpensTheEditorAtTheCell()
{
    TFGatewrightFirmWare &window = startWithOverlap();
    ModalDriver reportDriver;
    ModalDriver editorDriver;
    QString editor;
    int row = 0;
    QModelIndex current;
    reportDriver.onNextModal([&](QWidget *report) {
        // Opened by its own button the report offers only to close, as there is no update to go on
        // with.
        QVERIFY(report->findChild<QPushButton *>("Btn_Close")->isVisible());
        QVERIFY(!report->findChild<QPushButton *>("Btn_GoOn")->isVisible());
        QTreeWidgetItem *item = findingAt(report, "COB Setting, row 2, Register Address");
        QVERIFY(item);
        // The editor opens while the report is still up, so its driver has to be armed before the
        // double click is sent.
        editorDriver.onNextModal([&](QWidget *modal) {
            editor = modal->objectName();
            auto *table = modal->findChild<GridTableView *>("sga");
            row = table->currentRowNumber();
            current = table->currentIndex();
        });
        // The signal is emitted directly, which spares the test from working out where the row
        // lies on the screen.
        emit report->findChild<QTreeWidget *>("LV_Findings")->itemDoubleClicked(item, 1);
        click(report, "Btn_Close");
    });
    click(&window, "Btn_Check");
    QVERIFY(reportDriver.wasServed());
    QVERIFY(editorDriver.wasServed());
    QCOMPARE(editor, QString("TFCOB_Setting_723"));
    // The grid counts its rows from 1, so this is the second write row, the one the finding names.
    // The column is the model's own index and leads to the register address.
    QCOMPARE(row, 2);
    QCOMPARE(current.column(), 4);
}

void TestCheckReport::tableMarksFollowTyping()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x010"),
                                 ConfigurationFixture::requestRow("COB=0x011;ID_Modbus=0")});
    configuration.writeSettings({ConfigurationFixture::settingRow("COB=0x012")});
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    auto *editor = window.findChild<TFCOB_Request_723 *>();
    QVERIFY(editor);
    // show() does not block as exec() would, so the test can go on and change cells while the
    // editor is open.
    editor->show();
    GridTableModel &model = editor->table();
    // Takes rows counted from 1, as setCell() and cell() do, while index() counts from 0: tip(2,
    // 3) reads index(1, 3).
    const auto tip = [&](int row, int column) {
        return model.index(row - 1, column).data(Qt::ToolTipRole).toString();
    };
    // Marked when the editor opens: the error OK would refuse, on its cell.
    QCOMPARE(tip(2, 3), QString("Address Device must be between 1 and 247"));
    QCOMPARE(model.index(1, 3).data(GridTableModel::MarkRole).toInt(), int(Finding::Severity::Error));
    QVERIFY(tip(1, 1).isEmpty());

    // Typing the COB-ID of the write row marks the cell with a warning a moment later.
    model.setCell(1, 1, "0x12");
    // Cells are compared by value: 0x12 typed here matches 0x012 in the file. The check runs after
    // a delay, so the tooltip is polled.
    QTRY_COMPARE_WITH_TIMEOUT(tip(1, 1), QString("Same COB-ID and frame format as COB Setting row 1"), 30000);
    QCOMPARE(model.index(0, 1).data(GridTableModel::MarkRole).toInt(), int(Finding::Severity::Warning));
    // Fixing the address takes its mark away; the marks never touch the cells.
    model.setCell(2, 3, "5");
    QTRY_VERIFY_WITH_TIMEOUT(tip(2, 3).isEmpty(), 30000);
    // The text stays as typed and is not rewritten as 0x012.
    QCOMPARE(model.cell(1, 1), QString("0x12"));
    // Closes the editor as Cancel does, without going through OK.
    editor->reject();
}

void TestCheckReport::parameterFieldMarks()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(fixture->path("PROJECTS/Plant"));
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x010")});
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    auto *editor = window.findChild<TFParGen *>();
    QVERIFY(editor);
    editor->show();
    auto *cob = editor->findChild<QLineEdit *>("E_CAN_HB_Cob");
    // Kept from before any mark, to prove later that the field's own hint comes back unchanged.
    const QString hint = cob->toolTip();
    QVERIFY(cob->styleSheet().isEmpty());
    // Starts from the values in the form, so that only the two heartbeat fields change.
    ParGenData values = editor->values();
    values.CAN_EN_HB = true;
    // Decimal 16 is 0x010, the COB-ID of the request row, so the clash must be found across the
    // two notations.
    values.CAN_COB_HB = "16";
    editor->setValues(values);
    // The finding goes in front of the field's own hint with an empty line between them.
    QCOMPARE(cob->toolTip(), QString("The heartbeat uses the COB-ID of COB Request row 1\n\n") + hint);
    QVERIFY(cob->styleSheet().contains("border"));
    // 0x11 is 17, which no row uses. Unlike in the tables the mark must go at once, as the checks
    // below do not wait.
    cob->setText("0x11");
    QCOMPARE(cob->toolTip(), hint);
    QVERIFY(cob->styleSheet().isEmpty());
    editor->reject();
}

#include "TestEntry.h"
QTEST_MAIN(TestCheckReport)
#include "tst_checkreport.moc"
