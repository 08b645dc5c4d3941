/*
 * Drives a TFBoot dialog through its own widgets and checks its layout, texts, port list and the
 * command it hands over when an update is started. Each test gets a fresh temporary folder, state
 * and dialog from init(); the dialog is given a lambda that records the start request and answers
 * with nextRun, so no updater program runs. A test sets ports, nextRun or state first, calls
 * show(), acts on widgets found by object name, then compares the recorded calls, the state and
 * what is on screen.
 */
#include "ConfiguratorState.h"
#include "MessageBox.h"
#include "SettingsFile.h"
#include "TFBoot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// One recorded start request. The fields stand in the order of the callback's parameters, because
// the lambda in init() fills them by position.
struct StartCall {
    QString NomeSW;
    QString Parameter;
    QStringList arguments;
    int tipo;
};

// Check boxes and push buttons both come under QAbstractButton. A combo box matches neither cast
// and gives the placeholder, which the rows of texts_data() expect for the two lists.
QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QStringLiteral("<no text>");
}

// Entries come in index order, so comparing the result checks order and number of entries as well
// as their texts.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Turns "ttyS2" into the pair "ttyS2" and "/dev/ttyS2". No description is given, so these entries
// are listed by the bare name. The order of the input is kept; sorting is left to the dialog.
QList<SerialPortEntry> linuxPorts(const QStringList &names)
{
    QList<SerialPortEntry> ports;
    for (const QString &name : names)
        ports.append({name, QStringLiteral("/dev/") + name});
    return ports;
}

} // namespace

// Qt Test runs each private slot as a test, except the special ones: init() and cleanup() go
// around every test and every data row, and a slot ending in _data supplies the rows for the slot
// of the same name. A helper must therefore stay out of the slots section.
class TestTFBoot : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void panels_data();
    void panels();
    void fixedWindow();
    void texts_data();
    void texts();
    void textsComeFromTheLanguageTable();
    void tabOrderAndFocus();
    void showRestoresTheLastChoice_data();
    void showRestoresTheLastChoice();
    void portsInReadingOrder();
    void portListRefreshedOnEveryShowAndOnTheButton();
    void noPortLeavesTheListEmpty();
    void executeUpdate_data();
    void executeUpdate();
    void cancelCloses();
    void waitTextWhileTheUpdaterRuns();
    void stableNamesAfterThePorts();
    void typedPathReachesTheCommandLine();
    void endingLine_data();
    void endingLine();
    void eachShowingStartsClean();
    void lastPortKept_data();
    void lastPortKept();

private:
    // The lookup goes by object name and type together, so these names are part of what the dialog
    // has to keep.
    QComboBox *combo(const char *name) const { return dialog->findChild<QComboBox *>(name); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }
    QCheckBox *readBack() const { return dialog->findChild<QCheckBox *>("CB_Update_Option_Read_Back"); }
    void show();

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ConfiguratorState> state;
    std::unique_ptr<TFBoot> dialog;
    // Start requests in the order they were made; emptied by init().
    QList<StartCall> calls;
    // The port lister returns this list at the moment it is asked, so a change shows up at the
    // dialog's next refresh and not before.
    QList<SerialPortEntry> ports;
    // What the dialog showed while the updater was running.
    QStringList waitTexts;
    // How the next run of the updater ends.
    UpdaterProcess::Result nextRun;
};

void TestTFBoot::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    state = std::make_unique<ConfiguratorState>();
    // The folder has to be set before projectFolder() is asked, since the tests expect the project
    // below it, as in <folder>/PROJECTS/My Plant.
    state->setExeFolder(folder->path());
    state->Path_Configuration = state->projectFolder("My Plant");
    // The expected texts in this class are the built-in ones unless a test loads a language file
    // over them.
    state->Lang_Table.Fill_Default_Language();
    calls.clear();
    waitTexts.clear();
    // By default a run ends with code 0, the completed case of endingLine_data().
    nextRun = {UpdaterProcess::Outcome::Ended, {}, 0};
    ports = linuxPorts({"ttyS0"});
    // The lambda reads the dialog member when it is called, not when it is made, so it may refer
    // to the dialog being constructed here. It runs inside the click on Btn_Update, which is what
    // lets it see the dialog in the middle of a run.
    dialog = std::make_unique<TFBoot>(*state, [this](const QString &NomeSW, const QString &Parameter,
                                                     const QStringList &arguments, int tipo) {
        calls.append({NomeSW, Parameter, arguments, tipo});
        const auto *wait = dialog->findChild<QLabel *>("L_Wait");
        // A hidden or absent label adds an empty string, so there is one entry for each run
        // whatever the label did.
        waitTexts.append(wait && wait->isVisible() ? wait->text() : QString());
        return nextRun;
    });
    dialog->setPortLister([this] { return ports; });
    // Points at a folder that does not exist until stableNamesAfterThePorts() creates it, which
    // keeps the links of the machine running the tests out of the list.
    dialog->setByIdFolder(folder->filePath("by-id"));
    MessageBox::scriptAnswers();
}

void TestTFBoot::cleanup()
{
    // The dialog goes first because it was built on *state. The temporary directory goes last and
    // takes the files made by the test with it.
    dialog.reset();
    state.reset();
    folder.reset();
    MessageBox::stopScripting();
}

void TestTFBoot::show()
{
    // show() returns at once, unlike exec(), so the test can go on to click and compare. Waiting
    // for exposure gives geometry and focus time to settle.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

// The panels are stacked without gaps: each top is the previous top plus height, 0+69=69,
// 69+51=120, 120+72=192, 192+44=236, and 236+40=276 is the window height that fixedWindow()
// expects. Changing one height means moving every panel below it.
void TestTFBoot::panels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("header") << "P_Title" << QRect(0, 0, 449, 69) << QStringList{"L_SW_Code", "L_SW_Desc"};
    QTest::newRow("serial") << "P_Serial" << QRect(0, 69, 449, 51)
                            << QStringList{"L_COM_Port", "CB_COM_Port", "Btn_COM_List"};
    QTest::newRow("options") << "P_Options" << QRect(0, 120, 449, 72)
                             << QStringList{"L_Update_Option", "CB_Update_Options",
                                            "CB_Update_Option_Read_Back"};
    QTest::newRow("read") << "P_Read" << QRect(0, 192, 449, 44)
                          << QStringList{"Btn_Read_Config", "PB_Read", "L_Read_Status"};
    QTest::newRow("buttons") << "P_Button" << QRect(0, 236, 449, 40)
                             << QStringList{"Btn_Cancel", "Btn_Update"};
}

void TestTFBoot::panels()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QStringList, controls);
    show();
    auto *panel = dialog->findChild<QWidget *>(name);
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), geometry);
    for (const QString &control : controls) {
        auto *widget = dialog->findChild<QWidget *>(control);
        // The control must be a direct child of the panel, because the containment check below
        // compares its geometry, given in parent coordinates, with the panel's own rectangle.
        QVERIFY2(widget && widget->parentWidget() == panel, qPrintable(control));
        // Whole inside its panel.
        QVERIFY2(panel->rect().contains(widget->geometry()), qPrintable(control));
    }
}

void TestTFBoot::fixedWindow()
{
    show();
    QCOMPARE(dialog->size(), QSize(449, 276));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog->isModal());
    // A port path can be typed in; the options are only chosen.
    QVERIFY(combo("CB_COM_Port")->isEditable());
    QVERIFY(!combo("CB_Update_Options")->isEditable());
    QVERIFY(button("Btn_COM_List")->text().isEmpty());
    QVERIFY(!button("Btn_COM_List")->icon().isNull());
}

// Each row holds object name, text and tool tip. An empty hint requires that there is no tool tip,
// and "<no text>" is the answer of textOf() for a combo box.
void TestTFBoot::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::newRow("L_SW_Code") << "L_SW_Code"
                               << "RE40723"
                               << "";
    QTest::newRow("L_SW_Desc") << "L_SW_Desc"
                               << "Update Device Using the Serial Port"
                               << "";
    QTest::newRow("L_COM_Port") << "L_COM_Port"
                                << "Select the COM Port for the Update"
                                << "";
    QTest::newRow("CB_COM_Port") << "CB_COM_Port"
                                 << "<no text>"
                                 << "Select the COM Port to use for the Update";
    QTest::newRow("Btn_COM_List") << "Btn_COM_List"
                                  << ""
                                  << "Update COM Ports List";
    QTest::newRow("L_Update_Option") << "L_Update_Option"
                                     << "Select Update Options"
                                     << "";
    QTest::newRow("CB_Update_Options") << "CB_Update_Options"
                                       << "<no text>"
                                       << "Select the operation to do in update";
    QTest::newRow("CB_Update_Option_Read_Back")
        << "CB_Update_Option_Read_Back"
        << "Read Back"
        << "Enable or disable the possibility to read back the Firmware/Configuration";
    QTest::newRow("Btn_Cancel") << "Btn_Cancel"
                                << "Cancel"
                                << "Exit without to do the Update";
    QTest::newRow("Btn_Update") << "Btn_Update"
                                << "Execute Update Firmware"
                                << "Start the update of Device";
}

void TestTFBoot::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    show();
    const QWidget *widget = dialog->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(textOf(widget), text);
    QCOMPARE(widget->toolTip(), hint);
    QCOMPARE(dialog->windowTitle(), QString("Update Device by Serial"));
    QCOMPARE(itemsOf(combo("CB_Update_Options")),
             (QStringList{"Firmware + Configuration", "Firmware", "Configuration"}));
}

// The file overrides four texts and leaves the rest out. Texts it names change, while Cancel keeps
// its built-in wording, so a partial language file is enough.
void TestTFBoot::textsComeFromTheLanguageTable()
{
    QDir(folder->path()).mkpath("LANGUAGE");
    QFile file(folder->filePath("LANGUAGE/Test.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "STR700 = Aggiornamento\nSTR716 = Solo firmware\nSTR720 = Esegui\nSTR727 = Rileggi le porte\n");
    // Closing writes out the buffered text before the table reads the file.
    file.close();
    state->Language_Name = "Test";
    state->Lang_Table.Load_Language(state->Path_Language, state->Language_Name);
    // Option 1 is the second entry, so the translated list text can be read as the current one.
    state->Update_Option = 1;
    show();
    QCOMPARE(dialog->windowTitle(), QString("Aggiornamento"));
    QCOMPARE(combo("CB_Update_Options")->currentText(), QString("Solo firmware"));
    QCOMPARE(button("Btn_Update")->text(), QString("Esegui"));
    QCOMPARE(button("Btn_COM_List")->toolTip(), QString("Rileggi le porte"));
    QCOMPARE(button("Btn_Cancel")->text(), QString("Cancel"));
}

// Walks the focus chain from the port box, noting seven names, and then expects to be back at the
// start. The final comparison proves that no eighth control takes part.
void TestTFBoot::tabOrderAndFocus()
{
    show();
    QCOMPARE(dialog->focusWidget(), combo("CB_COM_Port"));
    QStringList order;
    QWidget *widget = combo("CB_COM_Port");
    for (int i = 0; i < 7; ++i) {
        order << widget->objectName();
        // Steps over widgets that Tab would not stop at: those without tab focus, hidden ones and
        // children of a combo box.
        do
            widget = widget->nextInFocusChain();
        // The port box's own line edit (a path can be typed) is part of the box.
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() ||
               qobject_cast<QComboBox *>(widget->parentWidget()));
    }
    QCOMPARE(order,
             (QStringList{"CB_COM_Port", "Btn_COM_List", "CB_Update_Options", "CB_Update_Option_Read_Back",
                          "Btn_Read_Config", "Btn_Cancel", "Btn_Update"}));
    QCOMPARE(widget->objectName(), QString("CB_COM_Port"));
}

// Stored values 0 to 2 are list positions. Values outside that range, here 3 and -1, must select
// the first entry.
void TestTFBoot::showRestoresTheLastChoice_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("readBackStored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0 with read back") << 0 << true << 0;
    QTest::newRow("1 without read back") << 1 << false << 1;
    QTest::newRow("2 with read back") << 2 << true << 2;
    QTest::newRow("3: first entry") << 3 << false << 0;
    QTest::newRow("-1: first entry") << -1 << true << 0;
}

void TestTFBoot::showRestoresTheLastChoice()
{
    QFETCH(int, stored);
    QFETCH(bool, readBackStored);
    QFETCH(int, shown);
    // What the previous showing left selected does not count.
    show();
    // Leaves other values behind before the second showing: with shown 0 the list is left on 2,
    // with shown 2 on 0, and the tick is always the opposite of the stored one.
    combo("CB_Update_Options")->setCurrentIndex(2 - shown);
    readBack()->setChecked(!readBackStored);
    dialog->hide();

    state->Update_Option = stored;
    state->Read_Back = readBackStored;
    show();
    QCOMPARE(combo("CB_Update_Options")->currentIndex(), shown);
    QCOMPARE(readBack()->isChecked(), readBackStored);
    // Falling back to the first entry is for display only; a stored 3 is still 3 after the
    // showing.
    QCOMPARE(state->Update_Option, stored);
}

// Numbers within names count as numbers: ttyS2 comes before ttyS10, although plain text order
// would put ttyS10 first. The visible text is the name, while the item data holds the path.
void TestTFBoot::portsInReadingOrder()
{
    ports = linuxPorts({"ttyUSB0", "ttyS10", "ttyS2", "ttyACM1"});
    show();
    QComboBox *box = combo("CB_COM_Port");
    QCOMPARE(itemsOf(box), (QStringList{"ttyACM1", "ttyS2", "ttyS10", "ttyUSB0"}));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->itemData(2).toString(), QString("/dev/ttyS10"));
}

// A refresh rebuilds the list and goes back to the first entry. COM10 is selected at index 1, and
// after the button the selection is COM1 at index 0. No update is started here, so there is no
// kept port to return to.
void TestTFBoot::portListRefreshedOnEveryShowAndOnTheButton()
{
    ports = linuxPorts({"COM10", "COM2"});
    show();
    QComboBox *box = combo("CB_COM_Port");
    box->setCurrentIndex(1);

    ports = linuxPorts({"COM10", "COM2", "COM1"});
    button("Btn_COM_List")->click();
    QCOMPARE(itemsOf(box), (QStringList{"COM1", "COM2", "COM10"}));
    QCOMPARE(box->currentIndex(), 0);

    box->setCurrentIndex(2);
    dialog->hide();
    ports = linuxPorts({"COM4"});
    show();
    QCOMPARE(itemsOf(box), QStringList{"COM4"});
    QCOMPARE(box->currentIndex(), 0);
}

// Without a port the update is still started, with the bare prefix "/dev/" as device and without a
// message. The words also show the defaults of a new state: first option, read back on.
void TestTFBoot::noPortLeavesTheListEmpty()
{
    ports.clear();
    show();
    QCOMPARE(combo("CB_COM_Port")->count(), 0);
    QCOMPARE(combo("CB_COM_Port")->currentIndex(), -1);
    button("Btn_Update")->click();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls.at(0).Parameter.startsWith("/dev/ FW FR PW PR \""), qPrintable(calls.at(0).Parameter));
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
}

// There are always four words, with NO holding the place of a part not wanted: firmware, its read
// back, configuration, its read back. The port index counts in the sorted list, so index 0 is
// ttyS2 though ttyS10 is supplied first.
void TestTFBoot::executeUpdate_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("device");
    QTest::newRow("both, read back, first port") << 0 << true << 0 << "FW FR PW PR "
                                                 << "/dev/ttyS2";
    QTest::newRow("firmware, second port") << 1 << false << 1 << "FW NO NO NO "
                                           << "/dev/ttyS10";
    QTest::newRow("configuration, read back") << 2 << true << 0 << "NO NO PW PR "
                                              << "/dev/ttyS2";
}

void TestTFBoot::executeUpdate()
{
    QFETCH(int, option);
    QFETCH(bool, ticked);
    QFETCH(int, port);
    QFETCH(QString, words);
    QFETCH(QString, device);
    ports = linuxPorts({"ttyS10", "ttyS2"});
    show();
    combo("CB_COM_Port")->setCurrentIndex(port);
    combo("CB_Update_Options")->setCurrentIndex(option);
    readBack()->setChecked(ticked);
    button("Btn_Update")->click();

    QCOMPARE(calls.size(), 1);
    const QString exe = folder->path();
    QCOMPARE(calls.at(0).NomeSW, exe + "/SER_40723_Update");
    // For the second row this reads: /dev/ttyS10 FW NO NO NO, then the two paths in quotes. The
    // space before the first quote comes from the end of words.
    QCOMPARE(calls.at(0).Parameter, device + " " + words + "\"" + exe + "/MASTER/sim40723.sim\" \"" + exe +
                                        "/PROJECTS/My Plant/bin/\"");
    // The same seven arguments as a list, which is what the updater is given on this system.
    QStringList arguments = {device};
    // Splitting leaves an empty part after the trailing space, which must be skipped to get
    // 1+4+2=7 arguments. The paths carry no quotes here, as each is an argument of its own, even
    // with the space in "My Plant".
    arguments << words.split(' ', Qt::SkipEmptyParts) << exe + "/MASTER/sim40723.sim"
              << exe + "/PROJECTS/My Plant/bin/";
    QCOMPARE(calls.at(0).arguments, arguments);
    QCOMPARE(calls.at(0).tipo, 0);
    QCOMPARE(state->Update_Option, option);
    QCOMPARE(state->Read_Back, ticked);
    // Nothing else happens: no message, and the dialog stays open for another run.
    QVERIFY(dialog->isVisible());
    QCOMPARE(MessageBox::shownTexts(), QStringList{});
    button("Btn_Update")->click();
    QCOMPARE(calls.size(), 2);
}

void TestTFBoot::cancelCloses()
{
    state->Update_Option = 2;
    show();
    combo("CB_Update_Options")->setCurrentIndex(1);
    button("Btn_Cancel")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(calls.isEmpty());
    // Only an update started keeps the choice.
    QCOMPARE(state->Update_Option, 2);
}

// The lambda samples the label during the run; the checks around the click see it hidden before
// and after. Exactly one entry with the text means it was visible while the updater was being
// waited for.
void TestTFBoot::waitTextWhileTheUpdaterRuns()
{
    show();
    QVERIFY(!dialog->findChild<QLabel *>("L_Wait")->isVisible());
    button("Btn_Update")->click();
    QCOMPARE(waitTexts, QStringList{state->Lang_Table[742]});
    QCOMPARE(state->Lang_Table[742],
             QString("Waiting for the updater \u2014 close its window to come back here"));
    QVERIFY(!dialog->findChild<QLabel *>("L_Wait")->isVisible());
}

void TestTFBoot::stableNamesAfterThePorts()
{
    // Two ports of which one has a stable name; a link to a device that is no port is left out.
    QDir devices(folder->path());
    QVERIFY(devices.mkpath("by-id"));
    for (const char *device : {"ttyUSB0", "ttyS3", "video0"}) {
        QFile file(devices.filePath(device));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The relative targets are resolved from the by-id folder, so they lead to the files made
    // above. Only ttyUSB0 is also in ports; video0 is not, and its link must not be listed.
    QVERIFY(QFile::link("../ttyUSB0", devices.filePath("by-id/usb-Maker_Bridge_A5-if00-port0")));
    QVERIFY(QFile::link("../video0", devices.filePath("by-id/usb-Camera-video-index0")));
    // The third field is the description, shown in parentheses after the name and also after the
    // stable name of the same device. An empty one adds no parentheses.
    ports = {{"ttyUSB0", devices.filePath("ttyUSB0"), "Maker, Bridge, A5"},
             {"ttyS3", devices.filePath("ttyS3"), ""}};
    show();
    QCOMPARE(
        itemsOf(combo("CB_COM_Port")),
        (QStringList{"ttyS3", "ttyUSB0 (Maker, Bridge, A5)",
                     devices.filePath("by-id/usb-Maker_Bridge_A5-if00-port0") + " (Maker, Bridge, A5)"}));
    // Still the first entry when the dialog opens; a stable name reaches the updater as it is.
    QCOMPARE(combo("CB_COM_Port")->currentIndex(), 0);
    combo("CB_COM_Port")->setCurrentIndex(2);
    button("Btn_Update")->click();
    QCOMPARE(calls.at(0).arguments.first(), devices.filePath("by-id/usb-Maker_Bridge_A5-if00-port0"));
}

void TestTFBoot::typedPathReachesTheCommandLine()
{
    show();
    QComboBox *list = combo("CB_COM_Port");
    list->setFocus();
    // Selecting everything first makes the typed keys replace the name of the preselected port
    // instead of adding to it.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "/dev/pts/7");
    button("Btn_Update")->click();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).arguments.first(), QString("/dev/pts/7"));
    QVERIFY(calls.at(0).Parameter.startsWith("/dev/pts/7 "));
}

// Exit codes with a meaning of their own have their own line; another code, such as 2, is shown by
// number. Code -1 reads the same as a run still going on. A run that never started leaves the
// label hidden.
void TestTFBoot::endingLine_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line"); // empty: no line
    QTest::addColumn<bool>("success");
    const int ended = int(UpdaterProcess::Outcome::Ended);
    QTest::newRow("completed") << ended << 0
                               << "Update completed: the start command was sent to the device application."
                               << true;
    QTest::newRow("cancelled") << ended << 1 << "Update cancelled: the device stays in its boot loader."
                               << false;
    QTest::newRow("nothing to do") << ended << 3
                                   << "Nothing to do: neither the firmware nor the configuration was chosen."
                                   << false;
    QTest::newRow("port not found") << ended << 4
                                    << "Port not found: the port did not open, or the device was lost."
                                    << false;
    QTest::newRow("firmware failed") << ended << 5
                                     << "Firmware update failed: the device stays in its boot loader."
                                     << false;
    QTest::newRow("configuration failed")
        << ended << 6 << "Configuration update failed: the device stays in its boot loader." << false;
    QTest::newRow("usage error") << ended << 2 << "The updater ended with code 2." << false;
    QTest::newRow("crashed") << ended << -1 << "No answer: the updater has not ended; see its window."
                             << false;
    QTest::newRow("still running") << int(UpdaterProcess::Outcome::StillRunning) << -1
                                   << "No answer: the updater has not ended; see its window." << false;
    QTest::newRow("not started: its own message")
        << int(UpdaterProcess::Outcome::NotStarted) << -1 << QString() << false;
}

void TestTFBoot::endingLine()
{
    QFETCH(int, outcome);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QFETCH(bool, success);
    show();
    const auto *result = dialog->findChild<QLabel *>("L_Result");
    QVERIFY(!result->isVisible());
    // Set after show() and before the click, because the lambda returns it while the click is
    // handled.
    nextRun = {UpdaterProcess::Outcome(outcome), {}, exitCode};
    button("Btn_Update")->click();
    QCOMPARE(result->isVisible(), !line.isEmpty());
    if (line.isEmpty())
        return;
    QCOMPARE(result->text(), line);
    // The green is reserved for the completed run: the comparison must be true in that row and
    // false in all others.
    QCOMPARE(result->palette().color(QPalette::WindowText) == QColor(0x00, 0x80, 0x00), success);
    // The whole line is visible in the dialog, above the buttons.
    QVERIFY(result->heightForWidth(result->width()) <= result->height());
    // Both positions are mapped to the dialog before comparing, since geometry is relative to a
    // widget's parent.
    const QRect shown(result->mapTo(dialog.get(), QPoint(0, 0)), result->size());
    QVERIFY(dialog->rect().contains(shown));
    QVERIFY(shown.bottom() < button("Btn_Update")->mapTo(dialog.get(), QPoint(0, 0)).y());
}

// Hides and reopens the same dialog object, so the labels still hold the earlier words unless
// showing clears them.
void TestTFBoot::eachShowingStartsClean()
{
    show();
    nextRun = {UpdaterProcess::Outcome::Ended, {}, 0};
    button("Btn_Update")->click();
    const auto *result = dialog->findChild<QLabel *>("L_Result");
    QVERIFY(result->isVisible());
    auto *readStatus = dialog->findChild<QLabel *>("L_Read_Status");
    // Set by hand to stand for an earlier read, as no read is started here.
    readStatus->setText(state->Lang_Table[765]);
    // Opened again (for another configuration, say): no word of the earlier update or read.
    dialog->hide();
    state->Path_Configuration = state->projectFolder("Other Plant");
    show();
    QVERIFY(!result->isVisible());
    QVERIFY(readStatus->text().isEmpty());
    // A new run says its own ending, in the language of the moment.
    QTemporaryDir languages;
    QFile file(languages.filePath("Italiano.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("STR212 = Aggiornamento del firmware non riuscito\n");
    file.close();
    // The table is changed while the dialog is already open. Exit code 5 must then give the new
    // text 212, so the line is looked up when the run ends and not when the dialog is shown.
    QVERIFY(state->Lang_Table.Read_Language_File(file.fileName()));
    nextRun = {UpdaterProcess::Outcome::Ended, {}, 5};
    button("Btn_Update")->click();
    QCOMPARE(result->text(), QString("Aggiornamento del firmware non riuscito"));
}

void TestTFBoot::lastPortKept_data()
{
    QTest::addColumn<int>("picked"); // the entry picked, -1: a path typed
    QTest::addColumn<QString>("port");
    QTest::newRow("picked from the list") << 1 << "/dev/ttyUSB0";
    QTest::newRow("typed") << -1 << "/dev/pts/7";
}

// Starting an update stores the port path in the state, and the next showing must bring it back.
// The typed path is not among the listed ports, so it has to be restored as text and not by
// finding an entry.
void TestTFBoot::lastPortKept()
{
    QFETCH(int, picked);
    QFETCH(QString, port);
    ports = linuxPorts({"ttyS0", "ttyUSB0"});
    show();
    QComboBox *list = combo("CB_COM_Port");
    if (picked >= 0)
        list->setCurrentIndex(picked);
    else
        list->setEditText(port);
    button("Btn_Update")->click();
    QCOMPARE(state->Update_Port, port);
    dialog->hide();
    show();
    // Showing the dialog again starts nothing by itself. The click that follows uses the port
    // without a new choice, so the device in the second call can only come from the restored
    // value.
    QCOMPARE(calls.size(), 1);
    button("Btn_Update")->click();
    QCOMPARE(calls.at(1).arguments.first(), port);
    // And over a restart, through the settings file.
    ConfiguratorState restarted;
    // The new state receives just what compose() wrote, so a port left out of the settings would
    // be missing here.
    SettingsFile::decode(SettingsFile::compose(*state), restarted);
    QCOMPARE(restarted.Update_Port, port);
}

#include "TestEntry.h"
// Creates the application object that widgets need and runs the slots of the class. The moc file
// is included after it because a class with Q_OBJECT declared in a .cpp file has no header for its
// generated code.
QTEST_MAIN(TestTFBoot)
#include "tst_tfboot.moc"
