/*
 * Starts the configurator's main window on a prepared folder, clicks controls found by object
 * name, and checks captions, state, files and message boxes. init gives each run, including each
 * data row, a new fixture and a new message box script, and cleanup drops both, so nothing carries
 * over. Folders and settings have to be in place before the fixture starts the window. What the
 * program saves is compared after a stop, a close or an OK in the options. A handler for a modal
 * dialog has to be registered before the click that opens it, because that click returns once the
 * dialog has closed.
 */
#include "ConfigurationFolders.h"
#include "ImageComposer.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "PictureButton.h"
#include "RecordingHttpServer.h"
#include "SettingsFile.h"
#include "ShellFixture.h"
#include "TFGatewrightFirmWare.h"
#include "UrlCatcher.h"
#include "VersionCheck.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// The blank at the end is part of the caption and is compared too; dropping it here makes the
// title checks fail.
const QString title = QStringLiteral("Corvanta - Configurator RE40723 - CAN / Modbus Master ");
// The two parts are joined by literal concatenation, so MAKER_WEB_SERVER has to be a string
// literal supplied by the build, not a variable.
const QString homePage = QStringLiteral(MAKER_WEB_SERVER "/HOME/default.asp?frompg=RE40723");

// Finds the control by object name at any depth below the given widget and reads its text as a
// label or a button. A missing control, or one of another class, gives a marker such as "<no
// control L_Begin>", so a comparison fails with the name in its output instead of dereferencing
// null.
QString caption(QWidget &window, const QString &name)
{
    QWidget *widget = window.findChild<QWidget *>(name);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QStringLiteral("<no control %1>").arg(name);
}

// Both status lines in display order, so one QCOMPARE against noConfiguration or openConfiguration
// covers the pair.
QStringList statusLines(QWidget &window)
{
    return {caption(window, "L_Name_Conf"), caption(window, "L_Name_Conf_L2")};
}

const QStringList noConfiguration = {"None Configuration Opened ",
                                     "Use Step1 to open or create new configuration"};

// The second line is the name as the settings spell it, which may differ in case from the folder
// on disk.
QStringList openConfiguration(const QString &name)
{
    return {"Opened Configuration of the Converter : ", name};
}

// QAbstractButton::click() needs no mouse event, so it also works on a hidden button such as
// Btn_CreateBin_USB; a disabled button ignores it.
void click(QWidget &window, const QString &name)
{
    auto *button = window.findChild<QAbstractButton *>(name);
    // On failure QVERIFY2 returns from this helper, not from the test: the null button is not used
    // and the failure is recorded, but the caller's next lines still run.
    QVERIFY2(button, qPrintable(name));
    button->click();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the function of the same name, which then runs once for each row, with init before and
// cleanup after every run.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartInEmptyFolder();
    void controls_data();
    void controls();
    void stepsNeedAnOpenConfiguration_data();
    void stepsNeedAnOpenConfiguration();
    void stepsWithOpenConfigurationShowNoMessage();
    void restart_data();
    void restart();
    void restartFindsTheFolderWhateverItsCase();
    void closeBoxAndCloseButtonSaveAlike_data();
    void closeBoxAndCloseButtonSaveAlike();
    void unwritableSettingsDoNotStopTheClose();
    void updateTimer_data();
    void updateTimer();
    void makerAddressOpensHomePage();
    void informationShowsAbout();
    void optionsSavedOnlyOnOk();
    void optionsOkOnAFailedSaveSaysSo();
    void languageFromSettingsReachesEveryText();
    void changeLanguageKeepsStatusLines();
    void textsFitInItalian();
    void updateDeviceWritesTheImage();
    void updateDeviceStopsAtABadRow();

private:
    // Held by pointer so that init can build a new one and cleanup can destroy it at a chosen
    // moment, while the message box script is still active.
    std::unique_ptr<ShellFixture> fixture;
};

namespace {

// One complete request row followed by a version comment. updateDeviceWritesTheImage composes it
// as it stands, while updateDeviceStopsAtABadRow spoils one attribute by searching for its exact
// text, so a change to Quantity here needs the same change there.
const QByteArray requestList = "<COB_Request><row COB=\"0x181\" CAN_Type=\"0\" ID_Modbus=\"1\" "
                               "Address_Word=\"0\" Type=\"2\" Quantity=\"2\" Float_To_Int=\"N\" "
                               "Mol_Fact=\"1\" CycTime=\"1000\" Max_Error=\"3\" Mnemonic=\"t\"/>"
                               "</COB_Request><!--SW_VERSION = 1.105-->";

} // namespace

void TestMainWindow::init()
{
    fixture = std::make_unique<ShellFixture>();
    // When a check in init fails, Qt Test skips the test function, so no test runs on a folder
    // that could not be set up.
    QVERIFY(fixture->isValid());
    // Without a list of answers, questions are answered yes. The boxes are recorded for
    // shownTexts, shownKinds and shownTitles.
    MessageBox::scriptAnswers();
}

void TestMainWindow::cleanup()
{
    // The fixture goes first, so that a message raised while the window is torn down still meets
    // the script.
    fixture.reset();
    MessageBox::stopScripting();
}

void TestMainWindow::firstStartInEmptyFolder()
{
    // With PROJECTS gone, the start has to create the folder itself, and the sample comes with it.
    // stepsNeedAnOpenConfiguration leaves the folder in place and finds it empty afterwards.
    QVERIFY(QDir(fixture->path("PROJECTS")).removeRecursively());
    TFGatewrightFirmWare &window = fixture->start();
    // The list is exact, so it also shows that starting writes no Gatewright.xml.
    QCOMPARE(fixture->entries("."), (QStringList{"LANGUAGE/", "MASTER/", "PROJECTS/"}));
    // The sample configuration, to try the tools on at once; none is opened.
    QCOMPARE(fixture->entries("PROJECTS"), QStringList{"Boiler/"});
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(statusLines(window), noConfiguration);
    QVERIFY(!window.findChild<QTimer *>("Timer_Update")->isActive());
    QVERIFY(fixture->state().Path_Configuration.isEmpty());
    QVERIFY(fixture->state().Row_Clipboard.isEmpty());
    QCOMPARE(window.size(), QSize(694, 440));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));

    // Stopping is what writes the settings, so the file can be read only after it.
    fixture->stop();
    // The comparison is byte for byte, which makes the order of the elements, the spelling of the
    // tags and the absence of line breaks part of the format. The values are the defaults of a
    // first start: no project, English, and the internet options at 0.
    QCOMPARE(fixture->readFile("Gatewright.xml"),
             QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                        "<lastipadd><ipaddress>192.168.2.205</ipaddress><updateoption>0</updateoption>"
                        "<readback>1</readback></lastipadd><lastlang><language>English</language></lastlang>"
                        "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                        "<enable_jump_field_tables>0</enable_jump_field_tables>"
                        "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
}

// The rows follow a pitch of 44 pixels. Step labels start at y 128, so Step 5 stands at 128 + 4 *
// 44 = 304 and the hidden Step 8 at 128 + 7 * 44 = 436. The step buttons keep the same pitch from
// y 112, 16 above their label, so a label and its buttons have to move together.
void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // width and height 0: sized to the text
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");

    // The control name doubles as the tag of the row, so a failure names the control. An empty
    // text is not compared, whereas an empty hint demands that the control has no tooltip.
    const auto row = [](const char *name, QRect geometry, bool shown, const QString &text,
                        const QString &hint) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << shown << text << hint;
    };
    row("L_SW_Code", {16, 8, 0, 0}, true, "RE40723", "");
    row("L_SW_Desc", {16, 42, 0, 0}, true, "CAN / Modbus Master - Converter", "");
    row("LL_Update", {215, 19, 0, 0}, false, "", "");
    row("Btn_Info", {516, 8, 50, 50}, true, "", "Information");
    row("Btn_Opz", {574, 8, 50, 50}, true, "", "Options");
    row("Btn_Close", {632, 8, 50, 50}, true, "", "Close Configurator");
    row("L_Begin", {16, 84, 0, 0}, true, "Begin", "");
    row("Shape2", {80, 70, 348, 36}, true, "", "");
    row("L_Name_Conf", {87, 75, 0, 0}, true, "None Configuration Opened ", "");
    row("L_Name_Conf_L2", {87, 88, 0, 0}, true, "Use Step1 to open or create new configuration", "");
    row("L_Step_1", {16, 128, 0, 0}, true, "Step 1", "");
    row("L_Step_2", {16, 172, 0, 0}, true, "Step 2", "");
    row("L_Step_3", {16, 216, 0, 0}, true, "Step 3", "");
    row("L_Step_4", {16, 260, 0, 0}, true, "Step 4", "");
    row("L_Step_5", {16, 304, 0, 0}, true, "Step 5", "");
    row("L_Step_6", {16, 348, 0, 0}, false, "Step 6", "");
    row("L_Step_8", {16, 436, 0, 0}, false, "Step 8", "");
    row("Btn_New", {80, 112, 170, 36}, true, "New Configuration",
        "Create a new configuration for the device");
    row("Btn_Open", {258, 112, 170, 36}, true, "Open Configuration", "Open an exists configuration");
    row("Btn_Prm_Gen", {80, 156, 170, 36}, true, "Set Communication", "Set the main parameters of Protocols");
    row("Btn_COB_Request", {80, 200, 170, 36}, true, "COB Request",
        "Set rules for Read information form Modbus side");
    row("Btn_COB_Setting", {80, 244, 170, 36}, true, "COB Setting",
        "Set rules for Write information in Modbus side");
    row("Btn_CreateBin", {80, 288, 170, 36}, true, "Update Device",
        "Update the actual Firmware and/or Configuration in the device");
    row("Btn_Set_Groups", {258, 156, 170, 36}, false, "Set Groups", "");
    row("Btn_CreateBin_USB", {258, 288, 170, 36}, false, "Update Device USB",
        "Update the actual Firmware and/or Configuration in the device");
    row("Shape1", {10, 339, 674, 1}, true, "", "");
}

void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(QString, hint);

    TFGatewrightFirmWare &window = fixture->start();
    auto *control = window.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), geometry.topLeft());
    // The size of a label that fits its text depends on the font, so a width of 0 limits the check
    // to the position.
    if (geometry.width() > 0)
        QCOMPARE(control->size(), geometry.size());
    // isVisibleTo tells whether the control would show if the window did, so the window need not
    // be on screen.
    QCOMPARE(control->isVisibleTo(&window), shown);
    if (!text.isEmpty())
        QCOMPARE(caption(window, name), text);
    QCOMPARE(control->toolTip(), hint);
}

void TestMainWindow::stepsNeedAnOpenConfiguration_data()
{
    QTest::addColumn<QString>("button");
    // Btn_CreateBin_USB and Btn_Set_Groups are hidden in the layout but are clicked all the same,
    // which holds their handlers to the same rule.
    for (const char *name : {"Btn_Prm_Gen", "Btn_COB_Request", "Btn_COB_Setting", "Btn_CreateBin",
                             "Btn_CreateBin_USB", "Btn_Set_Groups", "Btn_Report"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindow::stepsNeedAnOpenConfiguration()
{
    QFETCH(QString, button);
    // The settings name a configuration whose folder is gone: nothing is open.
    fixture->writeSettings("Deleted");
    TFGatewrightFirmWare &window = fixture->start();
    click(window, button);
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Project not valid"});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    QCOMPARE(statusLines(window), noConfiguration);
    QVERIFY(fixture->state().Path_Configuration.isEmpty());
    // Neither the start nor the refused step makes a folder for the missing name.
    QCOMPARE(fixture->entries("PROJECTS"), QStringList{});
}

void TestMainWindow::stepsWithOpenConfigurationShowNoMessage()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    // Steps 2 to 4 open their editors; Set Groups does nothing.
    const QList<std::pair<const char *, const char *>> steps = {{"Btn_Prm_Gen", "TFParGen"},
                                                                {"Btn_COB_Request", "TFCOB_Request_723"},
                                                                {"Btn_COB_Setting", "TFCOB_Setting_723"}};
    // Each editor runs modally inside click, so its handler is registered first. The handler notes
    // the class and rejects the dialog, which lets click return. A new driver for each turn ties
    // wasServed to that one button.
    for (const auto &[button, editor] : steps) {
        QString shownClass;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *modal) {
            // The class name comes from the meta-object, so it is that of the actual dialog and
            // not of the QWidget pointer.
            shownClass = QString::fromLatin1(modal->metaObject()->className());
            qobject_cast<QDialog *>(modal)->reject();
        });
        click(window, button);
        QVERIFY(driver.wasServed());
        QCOMPARE(shownClass, QString::fromLatin1(editor));
    }
    click(window, "Btn_Set_Groups");
    // Nothing clears the record in between, so this covers the three editors as well as Set
    // Groups.
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
}

// The first row is the one that opens a configuration. The others keep the name from the settings
// but leave the paths empty, because the folder is missing, the name is empty, or the name itself
// is refused.
void TestMainWindow::restart_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<bool>("opened");

    QTest::newRow("folder still there") << QStringList{"PROJECTS/Plant 1/bin"} << "Plant 1" << true;
    QTest::newRow("folder gone") << QStringList{"PROJECTS/Other"} << "Plant 1" << false;
    QTest::newRow("no configuration") << QStringList{"PROJECTS/Plant 1"} << "" << false;
    // Joined to PROJECTS, this name leads to MASTER, a folder the program has after its start. A
    // test for existence alone would accept it, so the name has to be refused for leaving
    // PROJECTS.
    QTest::newRow("name leaving the folder") << QStringList{} << "../MASTER" << false;
    // aux is a reserved device name on Windows. The row creates the folder to show that the name
    // is refused even where the file system allows it.
    QTest::newRow("device name") << QStringList{"PROJECTS/aux"} << "aux" << false;
}

void TestMainWindow::restart()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, projectName);
    QFETCH(bool, opened);

    for (const QString &folder : folders)
        fixture->makeFolder(folder);
    fixture->writeSettings(projectName);
    TFGatewrightFirmWare &window = fixture->start();
    const ConfiguratorState &state = fixture->state();

    // The name stays in the state even when nothing was opened; an empty Path_Configuration is the
    // sign that no configuration is open.
    QCOMPARE(state.Project_Name, projectName);
    if (opened) {
        QCOMPARE(state.Path_Configuration, fixture->path("PROJECTS/" + projectName));
        QCOMPARE(state.File_ParGen, fixture->path("PROJECTS/" + projectName + "/ParGen.xml"));
        QCOMPARE(statusLines(window), openConfiguration(projectName));
    } else {
        QCOMPARE(state.Path_Configuration, QString());
        QCOMPARE(state.File_COB_Setting, QString());
        QCOMPARE(statusLines(window), noConfiguration);
    }
    // With a configuration open, the parameters editor opens (and is closed here).
    ModalDriver driver;
    // Without an open configuration the click ends in a message and not in a dialog, so no handler
    // is registered and wasServed has to stay false.
    if (opened)
        driver.onNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    click(window, "Btn_Prm_Gen");
    QCOMPARE(driver.wasServed(), opened);
    QCOMPARE(MessageBox::shownTexts().isEmpty(), opened);

    // The name read from the settings goes back into them unchanged either way.
    fixture->stop();
    // A new state pointed at the same folder can get the name only from the file written by stop,
    // not from the memory of the closed window.
    ConfiguratorState reread;
    reread.setExeFolder(fixture->exeFolder());
    SettingsFile::Read_Setting(reread);
    QCOMPARE(reread.Project_Name, projectName);
}

void TestMainWindow::restartFindsTheFolderWhateverItsCase()
{
    fixture->makeFolder("PROJECTS/Demo/bin");
    fixture->writeSettings("demo");
    TFGatewrightFirmWare &window = fixture->start();
    const ConfiguratorState &state = fixture->state();
    // The paths take the spelling found on disk, Demo, so they also work where file names are
    // case-sensitive. The status line below keeps demo, as the settings have it.
    QCOMPARE(state.Path_Configuration, fixture->path("PROJECTS/Demo"));
    QCOMPARE(state.File_COB_Request, fixture->path("PROJECTS/Demo/COB_Request.xml"));
    QCOMPARE(statusLines(window), openConfiguration("demo"));
}

void TestMainWindow::closeBoxAndCloseButtonSaveAlike_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("close box") << true;
    QTest::newRow("Btn_Close") << false;
}

void TestMainWindow::closeBoxAndCloseButtonSaveAlike()
{
    QFETCH(bool, byCloseBox);

    // Written in the program's own layout, so the saved file can be compared byte for byte.
    // Project, address, update option, read-back and three of the four internet flags differ from
    // the first-start values, so a close that saved defaults would be noticed.
    const QByteArray settings =
        "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastipadd>"
        "<ipaddress>10.0.0.9</ipaddress><updateoption>2</updateoption><readback>0</readback></lastipadd>"
        "<lastlang><language>English</language></lastlang><lastinternet><enable_internet>1</enable_internet>"
        "<enable_update>0</enable_update><enable_jump_field_tables>1</enable_jump_field_tables>"
        "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";
    fixture->makeFolder("PROJECTS/Plant");
    fixture->writeFile("Gatewright.xml", settings);
    fixture->writeFile("MASTER/keep.txt", "x");
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Spoiling the file shows that closing writes the settings again from memory. With the old
    // text left in place, a close that saved nothing would pass as well.
    fixture->writeFile("Gatewright.xml", "overwritten while running");

    if (byCloseBox) {
        // Sending the event runs the close handler but does not hide the window, as
        // QWidget::close() does once the event is accepted. Hence the explicit hide, without which
        // the visibility check below would fail.
        QCloseEvent closeBox;
        QApplication::sendEvent(&window, &closeBox);
        QVERIFY(closeBox.isAccepted());
        window.hide();
    } else {
        click(window, "Btn_Close");
    }
    QVERIFY(!window.isVisible());
    QCOMPARE(fixture->readFile("Gatewright.xml"), settings);
}

void TestMainWindow::unwritableSettingsDoNotStopTheClose()
{
    // A folder in place of the settings file makes every write fail.
    fixture->makeFolder("Gatewright.xml");
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This has to come before the click: it takes the expected warning out of the log, and the
    // test fails if no matching warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Gatewright.xml"));
    click(window, "Btn_Close");
    QVERIFY(!window.isVisible());
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
    // The folder is still there, so the failed save did not clear it away to make room for a file.
    QVERIFY(QFileInfo(fixture->path("Gatewright.xml")).isDir());
}

void TestMainWindow::updateTimer_data()
{
    QTest::addColumn<QString>("internet");
    QTest::addColumn<QString>("update");
    QTest::addColumn<bool>("running");

    QTest::newRow("both on") << "1"
                             << "1" << true;
    QTest::newRow("internet off") << "0"
                                  << "1" << false;
    QTest::newRow("update off") << "1"
                                << "0" << false;
    // A flag is on when its text is 1; the word true leaves it off.
    QTest::newRow("update spelled true") << "1"
                                         << "true" << false;
}

void TestMainWindow::updateTimer()
{
    QFETCH(QString, internet);
    QFETCH(QString, update);
    QFETCH(bool, running);

    // The two flags stand alone in the file, so the start also has to cope with all the other
    // elements missing.
    fixture->writeFile("Gatewright.xml", QStringLiteral("<Conf_Settings><lastinternet><enable_internet>%1"
                                                        "</enable_internet><enable_update>%2</enable_update>"
                                                        "</lastinternet></Conf_Settings>")
                                             .arg(internet, update)
                                             .toUtf8());
    TFGatewrightFirmWare &window = fixture->start();
    auto *timer = window.findChild<QTimer *>("Timer_Update");
    QCOMPARE(timer->isActive(), running);
    // The first wait of one minute, 60000 ms, is set whether or not the timer runs, so this check
    // stands before the early return.
    QCOMPARE(timer->interval(), 60000);
    if (!running)
        return;

    // After each check the timer runs again, two hours apart; the notice follows the answer.
    RecordingHttpServer server;
    QVERIFY(server.start());
    window.versionCheck().setServer(server.url());
    auto *notice = window.findChild<QLabel *>("LL_Update");
    // The order matters. 1.106 is newer and turns the notice on, then 1.105 is not newer and has
    // to turn it off again; the other way round, the second case would pass without anything
    // having been hidden.
    for (const auto &[answer, shown] : {std::pair{"VER. 1.106", true}, std::pair{"VER. 1.105", false}}) {
        server.setAnswer(RecordingHttpServer::ok(answer));
        // Invoking the slot by name saves the wait for the timer. invokeMethod returns false if
        // the window has no such slot, so a renamed slot fails here.
        QVERIFY(QMetaObject::invokeMethod(&window, "Timer_UpdateTimer"));
        // The answer comes in through the event loop, which this macro keeps running while it
        // polls.
        QTRY_VERIFY(!window.versionCheck().isRunning());
        QVERIFY(timer->isActive());
        // Two hours are 2 * 60 * 60 * 1000 = 7200000 ms, expected after either answer.
        QCOMPARE(timer->interval(), 7200000);
        QCOMPARE(notice->isVisibleTo(&window), shown);
        if (shown)
            QVERIFY(notice->text().contains("/Home/download/download.asp#HD40723"));
    }
}

void TestMainWindow::makerAddressOpensHomePage()
{
    UrlCatcher browser;
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    auto *address = window.findChild<QLabel *>("L_Corvanta");
    // QRect::right() is left + width - 1, the last column of pixels, so a value below the window's
    // width means that the label ends inside the window.
    QVERIFY(address->geometry().right() < window.width());
    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(homePage)});
}

void TestMainWindow::informationShowsAbout()
{
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    QString shownTitle;
    ModalDriver driver;
    // The title is read while the dialog is open; pressing the dialog's own button then ends the
    // modal run, so that click can return.
    driver.onNextModal([&](QWidget *modal) {
        shownTitle = modal->windowTitle();
        modal->findChild<QAbstractButton *>("LbButton1")->click();
    });
    click(window, "Btn_Info");
    QVERIFY(driver.wasServed());
    QCOMPARE(shownTitle, QString("About..."));
}

void TestMainWindow::optionsSavedOnlyOnOk()
{
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    auto *timer = window.findChild<QTimer *>("Timer_Update");
    ModalDriver driver;
    driver.onNextModal([](QWidget *modal) { modal->findChild<QAbstractButton *>("Btn_Cancel")->click(); });
    click(window, "Btn_Opz");
    QVERIFY(driver.wasServed());
    // Cancel writes no settings file. The check is meaningful because this test creates none and
    // the window has not been closed yet.
    QVERIFY(!QFileInfo::exists(fixture->path("Gatewright.xml")));

    // OK with both internet options on saves the settings and starts the version check timer.
    driver.onNextModal([](QWidget *modal) {
        // The internet box comes first, as a user would have to do it: the update box is disabled
        // until that one is ticked.
        modal->findChild<QAbstractButton *>("CB_En_Con")->setChecked(true);
        modal->findChild<QAbstractButton *>("CB_Update")->setChecked(true);
        modal->findChild<QAbstractButton *>("Btn_OK")->click();
    });
    click(window, "Btn_Opz");
    QVERIFY(driver.wasServed());
    QVERIFY(fixture->readFile("Gatewright.xml").contains("<enable_update>1</enable_update>"));
    QVERIFY(timer->isActive());
    // After the option is turned on, the first check waits one minute, as at start, and not the
    // two hours used between checks.
    QCOMPARE(timer->interval(), 60000);
}

void TestMainWindow::optionsOkOnAFailedSaveSaysSo()
{
    // A folder in place of the settings file makes the save fail, as a full disk would.
    fixture->makeFolder("Gatewright.xml");
    TFGatewrightFirmWare &window = fixture->start();
    window.show();
    ModalDriver driver;
    driver.onNextModal([](QWidget *modal) {
        modal->findChild<QAbstractButton *>("CB_Soft_Set_Jump_Table")->setChecked(true);
        modal->findChild<QAbstractButton *>("Btn_OK")->click();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Gatewright.xml"));
    click(window, "Btn_Opz");
    QVERIFY(driver.wasServed());
    QCOMPARE(MessageBox::shownKinds().size(), 1);
    // value(0) gives an empty string for an empty list, where at(0) would assert.
    const QString text = MessageBox::shownTexts().value(0);
    QVERIFY2(text.contains("Gatewright.xml") && text.contains("holds for this run only"), qPrintable(text));
}

void TestMainWindow::languageFromSettingsReachesEveryText()
{
    // Caption and tooltip of one control are separate entries: STR19 is the caption of Btn_Prm_Gen
    // and STR26 its tooltip. STR15 shows up in the message box after the last click.
    fixture->writeFile("LANGUAGE/Test.lng",
                       "STR0 = Inizio\nSTR5 = Passo 5\nSTR9 = Nessuna\nSTR15 = Progetto non valido\n"
                       "STR19 = Comunicazione\nSTR26 = Parametri\nSTR14 = Chiudi\n");
    // The empty project name keeps every configuration closed, so the first status line shows STR9
    // and the click on Btn_CreateBin is refused with STR15.
    fixture->writeSettings("", "Test");
    TFGatewrightFirmWare &window = fixture->start();
    QCOMPARE(fixture->state().Language_Name, QString("Test"));
    QCOMPARE(caption(window, "L_Begin"), QString("Inizio"));
    QCOMPARE(caption(window, "L_Step_5"), QString("Passo 5"));
    QCOMPARE(caption(window, "L_Name_Conf"), QString("Nessuna"));
    QCOMPARE(caption(window, "Btn_Prm_Gen"), QString("Comunicazione"));
    QCOMPARE(window.findChild<QWidget *>("Btn_Prm_Gen")->toolTip(), QString("Parametri"));
    QCOMPARE(window.findChild<QWidget *>("Btn_Close")->toolTip(), QString("Chiudi"));
    // Entries the file leaves out stay English; the title is fixed.
    QCOMPARE(caption(window, "Btn_New"), QString("New Configuration"));
    QCOMPARE(window.windowTitle(), title);
    click(window, "Btn_CreateBin");
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Progetto non valido"});
}

void TestMainWindow::textsFitInItalian()
{
    QFile italian(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng"));
    QVERIFY(italian.open(QIODevice::ReadOnly));
    // The shipped Italian file itself is copied in, so a translation that grows too long for its
    // place makes this test fail.
    fixture->writeFile("LANGUAGE/Italiano.lng", italian.readAll());
    const QString longName = QStringLiteral("Impianto di imbottigliamento linea 4 - convertitore CAN Modbus "
                                            "del magazzino nord, secondo piano, reparto confezionamento");
    fixture->makeFolder("PROJECTS/" + longName);
    fixture->writeSettings(longName, "Italiano");
    TFGatewrightFirmWare &window = fixture->start();

    const auto *frame = window.findChild<QWidget *>("Shape2");
    const auto *line1 = window.findChild<QLabel *>("L_Name_Conf");
    const auto *line2 = window.findChild<QLabel *>("L_Name_Conf_L2");
    QVERIFY(frame->geometry().right() < window.width() - 4);
    QCOMPARE(line2->toolTip(), longName);
    // U+2026 is the ellipsis. The name is cut to fit, but its beginning has to stay readable,
    // while the tooltip holds it in full.
    QVERIFY2(line2->text().contains(QChar(0x2026)) && line2->text().startsWith("Impianto"),
             qPrintable(line2->text()));
    for (const QLabel *line : {line1, line2}) {
        QVERIFY2(line->geometry().right() < frame->geometry().right(), qPrintable(line->text()));
        // horizontalAdvance is the width the text needs in the label's font. This catches a label
        // that ends inside the frame but clips its text.
        QVERIFY(line->width() >= line->fontMetrics().horizontalAdvance(line->text()));
    }

    // The title and the parity values speak Italian too; the file keeps the parity's index.
    QCOMPARE(window.windowTitle(), QString("Corvanta - Configuratore RE40723 - CAN / Modbus Master "));
    // The box is found below the window although no dialog has been opened in this test. Its
    // entries keep the order none, odd, even in each language, so an index keeps its meaning when
    // the language changes.
    auto *parity = window.findChild<QComboBox *>("CB_Par_Modbus_Master");
    QVERIFY(parity);
    QCOMPARE((QStringList{parity->itemText(0), parity->itemText(1), parity->itemText(2)}),
             (QStringList{"NESSUNA", "DISPARI", "PARI"}));

    // A short name is shown whole, without a tooltip, and the frame keeps its size.
    fixture->makeFolder("PROJECTS/Demo");
    // Opening works on the state alone; Set_Lang then brings the labels up to date, so the checks
    // have to follow it.
    ConfigurationFolders::open(fixture->state(), "Demo");
    window.Set_Lang();
    QCOMPARE(line2->text(), QString("Demo"));
    QCOMPARE(line2->toolTip(), QString());
    QVERIFY(line1->geometry().right() < frame->geometry().right());

    // The new-version notice wraps left of the top buttons and above the description.
    QVERIFY(QMetaObject::invokeMethod(&window, "Version_Checked", Q_ARG(bool, true)));
    const auto *notice = window.findChild<QLabel *>("LL_Update");
    // isHidden looks at the control's own flag. The window is not shown in this test, so isVisible
    // would be false in any case.
    QVERIFY(!notice->isHidden());
    QVERIFY(notice->text().contains("Nuova versione disponibile"));
    const QRect info = window.findChild<QWidget *>("Btn_Info")->geometry();
    QVERIFY(notice->geometry().right() < info.left());
    QVERIFY(notice->geometry().bottom() < window.findChild<QWidget *>("L_SW_Desc")->y());
    // The height of a wrapping label depends on its width; heightForWidth gives what all its lines
    // need.
    QVERIFY(notice->height() >= notice->heightForWidth(notice->width()));

    // Message boxes take their titles from the language too.
    ConfigurationFolders::open(fixture->state(), QString());
    click(window, "Btn_CreateBin");
    QCOMPARE(MessageBox::shownTitles(), QStringList{"Errore"});
    QCOMPARE(MessageBox::shownTexts().size(), 1);
}

void TestMainWindow::changeLanguageKeepsStatusLines()
{
    fixture->makeFolder("PROJECTS/Plant");
    fixture->writeSettings("Plant");
    // STR11 ends in a blank, which loading drops: the status line is expected as "Aperta:",
    // although the built-in English text keeps its blank at the end.
    fixture->writeFile("LANGUAGE/Test.lng", "STR11 = Aperta: \nSTR17 = Nuova\nSTR101 = Nuova configurazione\n"
                                            "STR202 = Elenco\n");
    TFGatewrightFirmWare &window = fixture->start();
    QCOMPARE(statusLines(window), openConfiguration("Plant"));

    ConfiguratorState &state = fixture->state();
    // Loading the table changes no control by itself. Change_Language carries the new texts to the
    // window and its dialogs, so it has to come last.
    state.Language_Name = "Test";
    state.Lang_Table.Load_Language(state.Path_Language, state.Language_Name);
    window.Change_Language();
    QCOMPARE(statusLines(window), (QStringList{"Aperta:", "Plant"}));
    QCOMPARE(caption(window, "Btn_New"), QString("Nuova"));
    // The search starts at the dialog because the main window has an L_SW_Desc of its own. Neither
    // dialog has been opened, so the language change has to reach them while they are hidden.
    QCOMPARE(caption(*window.findChild<QDialog *>("FNew_Project"), "L_SW_Desc"),
             QString("Nuova configurazione"));
    QCOMPARE(caption(*window.findChild<QDialog *>("FOpenConf"), "Label1"), QString("Elenco"));
}

void TestMainWindow::updateDeviceWritesTheImage()
{
    // "Update Device" writes exactly what the shared composer writes for the same folder.
    fixture->makeFolder("PROJECTS/Plant/bin");
    fixture->makeFolder("PROJECTS/Copy/bin");
    fixture->writeFile("PROJECTS/Plant/COB_Request.xml", requestList);
    fixture->writeFile("PROJECTS/Copy/COB_Request.xml", requestList);
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    // The update dialog opens over the written files; closing it ends the update.
    ModalDriver driver;
    QStringList filesWhenShown;
    // The folder is listed while the dialog is up, which shows that both banks are on disk before
    // it opens; a listing after the click could not tell the order. If the QCOMPARE inside fails,
    // it leaves just the lambda, and the list stays empty.
    driver.onNextModal([&](QWidget *modal) {
        QCOMPARE(modal->objectName(), QString("FBoot"));
        filesWhenShown = fixture->entries("PROJECTS/Plant/bin");
    });
    click(window, "Btn_CreateBin");
    QVERIFY(driver.wasServed());
    QCOMPARE(filesWhenShown, (QStringList{"bank1.bin", "bank2.bin"}));
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
    QVERIFY(ImageComposer::composeConfiguration(fixture->path("PROJECTS/Copy")).ok);
    for (const char *bank : {"bank1.bin", "bank2.bin"}) {
        const QByteArray written = fixture->readFile(QStringLiteral("PROJECTS/Plant/bin/") + bank);
        // Two empty results would compare equal, so the content is checked first.
        QVERIFY(!written.isEmpty());
        QCOMPARE(written, fixture->readFile(QStringLiteral("PROJECTS/Copy/bin/") + bank));
    }
    // Comparing with Copy alone would miss a wrong size that both folders share.
    QCOMPARE(fixture->readFile("PROJECTS/Plant/bin/bank2.bin").size(), 32);
}

void TestMainWindow::updateDeviceStopsAtABadRow()
{
    fixture->makeFolder("PROJECTS/Plant/bin");
    QByteArray badList = requestList;
    // replace detaches the copy, so requestList stays intact for the other test. If the searched
    // text were not found, the row would stay valid and the test would fail.
    badList.replace("Quantity=\"2\"", "Quantity=\"two\"");
    fixture->writeFile("PROJECTS/Plant/COB_Request.xml", badList);
    fixture->writeSettings("Plant");
    TFGatewrightFirmWare &window = fixture->start();
    // The check report comes first; going on, the composer still refuses the row.
    ModalDriver driver;
    QString firstModal;
    driver.onNextModal([&](QWidget *modal) {
        firstModal = modal->objectName();
        modal->findChild<QPushButton *>("Btn_GoOn")->click();
    });
    click(window, "Btn_CreateBin");
    QCOMPARE(firstModal, QString("TFCheckReport"));
    // With errors, going on takes a second yes (the script answers yes).
    QCOMPARE(MessageBox::shownKinds(),
             (QList<MessageBox::Kind>{MessageBox::Kind::Question, MessageBox::Kind::Error}));
    // Index 1 is the error box, since the question was recorded before it.
    const QString message = MessageBox::shownTexts().value(1);
    QVERIFY2(message.contains("COB_Request.xml") && message.contains("Quantity") && message.contains("two"),
             qPrintable(message));
    // bin was created empty and stays so: a refused row leaves neither bank behind.
    QCOMPARE(fixture->entries("PROJECTS/Plant/bin"), QStringList{});
}

#include "TestEntry.h"
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
