// Draws each window of the configurator against a throw-away program folder and saves it as a
// PNG picture, for the documentation. Usage: gw_screenshots OUTPUT_FOLDER [LANGUAGE_FOLDER [LANGUAGE]]
// Each picture is one function below; add a line to the table in main() for a new window.

#include "AutoPanel.h"
#include "CandumpLine.h"
#include "ConfigurationFolders.h"
#include "FileDialog.h"
#include "GridTableModel.h"
#include "GridTableView.h"
#include "MonitorShots.h"
#include "ReadConfigurationPanel.h"
#include "ShellFixture.h"
#include "StatusText.h"
#include "TFAbout.h"
#include "TFBoot.h"
#include "TFCOB_Request_723.h"
#include "TFCOB_Setting_723.h"
#include "TFCheckReport.h"
#include "TFGatewrightFirmWare.h"
#include "TFNew_Project.h"
#include "TFOpenConf.h"
#include "TFParGen.h"
#include "TFSoftOptions.h"
#include "TFUpdate.h"
#include "TFWatch.h"
#include "TFprogress.h"
#include "Theme.h"
#include "ToolRunner.h"
#include "TrialShots.h"
#include "UpdateStory.h"
#include "UpdaterRaise.h"
#include "UpdaterTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

// Shows a window, lets it lay itself out and paint, and returns its picture.
QPixmap picture(QWidget *window)
{
    // A widget gets its real size, layout and first paint only through events, so they are run
    // here before the grab; otherwise the picture could show a half-arranged window.
    window->show();
    QApplication::processEvents();
    const QPixmap result = window->grab();
    // The pixmap is a copy that no longer depends on the window. Hiding keeps the window alive,
    // which matters because most callers pass a window of the fixture that later shots look up and
    // use again.
    window->hide();
    return result;
}

QPixmap mainWindow(ShellFixture &fixture)
{
    return picture(&fixture.window());
}

QPixmap newConfiguration(ShellFixture &fixture)
{
    // The dialogs are found by type among the main window's descendants. The result is used
    // unchecked here and in the shots below, so the dialog must exist before a shot runs.
    auto *dialog = fixture.window().findChild<TFNew_Project *>();
    dialog->show();
    // The name is entered after show(), so whatever the dialog does on being shown comes first and
    // cannot replace it.
    dialog->findChild<QLineEdit *>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Line 5 Packaging"));
    const QPixmap result = dialog->grab();
    dialog->hide();
    return result;
}

QPixmap openConfiguration(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFOpenConf *>());
}

QPixmap about(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFAbout *>());
}

QPixmap options(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFSoftOptions *>());
}

QPixmap communication(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFParGen *>());
}

QPixmap cobRequest(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFCOB_Request_723 *>());
}

QPixmap cobSetting(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFCOB_Setting_723 *>());
}

// The main window with a configuration name too long for its frame and the new-version notice.
QPixmap mainWindowNotice(ShellFixture &fixture)
{
    TFGatewrightFirmWare &window = fixture.window();
    ConfiguratorState &state = fixture.state();
    // The fixture is shared by all shots, so the open configuration is remembered here and put
    // back after the picture.
    const QString opened = state.Project_Name;
    ConfigurationFolders::open(
        state, QStringLiteral("Bottling line 4 - CAN gateway of the north warehouse, second floor, "
                              "packaging and shipping department, pumps, valves and temperature probes"));
    // Set_Lang() follows each change of the open configuration in this function, both here and on
    // the way back, so the window is brought up to date with the state before anything else uses
    // it.
    window.Set_Lang();
    // The call goes by name through the meta-object, as a signal would reach it. On the same
    // thread it runs at once, so the notice is in place before picture() starts; the second call
    // with false takes it away again.
    QMetaObject::invokeMethod(&window, "Version_Checked", Q_ARG(bool, true));
    const QPixmap result = picture(&window);
    QMetaObject::invokeMethod(&window, "Version_Checked", Q_ARG(bool, false));
    ConfigurationFolders::open(state, opened);
    window.Set_Lang();
    return result;
}

// A row being entered by keyboard: Tab has opened the list of the Type cell.
QPixmap cobRequestKeyboard(ShellFixture &fixture)
{
    auto *window = fixture.window().findChild<TFCOB_Request_723 *>();
    window->show();
    QApplication::processEvents();
    // writeConfiguration() gives the open configuration two request rows, so this is the third.
    // Only its first four values are filled, as if the user had got as far as the Type cell.
    window->table().setRowCells(3, {QStringLiteral("0x183"), QStringLiteral("CAN 2.0A (11 bits)"),
                                    QStringLiteral("3"), QStringLiteral("200")});
    auto *sga = window->findChild<QTableView *>(QStringLiteral("sga"));
    // Model indexes count from 0, so row 2 is the third row, the one filled just above.
    sga->setCurrentIndex(window->table().index(2, 5));
    sga->edit(sga->currentIndex());
    // The view hands out its open cell editor through indexWidget(). The cast gives null if that
    // editor is not a combo box, and then no entry is chosen; otherwise the third entry is picked,
    // as the list counts from 0.
    if (auto *list = qobject_cast<QComboBox *>(sga->indexWidget(sga->currentIndex())))
        list->setCurrentIndex(2);
    QApplication::processEvents();
    const QPixmap result = window->grab();
    window->hide();
    return result;
}

QPixmap updateDialog(ShellFixture &fixture)
{
    auto *dialog = fixture.window().findChild<TFBoot *>();
    // Fixed ports replace the search of the machine, so the picture is the same everywhere. One
    // entry has no description and one has a full one. The lister stays on the shared dialog, so
    // updateDialogReading() and updateDialogWaiting(), which run later, work with it too.
    dialog->setPortLister([] {
        return QList<SerialPortEntry>{{QStringLiteral("ttyS0"), QStringLiteral("/dev/ttyS0"), QString()},
                                      {QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"),
                                       QStringLiteral("Maker, USB Serial, A50285")}};
    });
    return picture(dialog);
}

// The update dialog after an update whose firmware part failed.
QPixmap updateDialogEnded(ShellFixture &fixture)
{
    // A separate dialog is built here because the function that runs the updater is handed to the
    // constructor. This one starts no process: it reports at once that the updater ended, with 5
    // as its result.
    TFBoot dialog(fixture.state(), [](const QString &, const QString &, const QStringList &, int) {
        return UpdaterProcess::Result{UpdaterProcess::Outcome::Ended, {}, 5};
    });
    // This dialog is not the fixture's, so it needs its own port list; the one set in
    // updateDialog() does not reach it.
    dialog.setPortLister([] {
        return QList<SerialPortEntry>{{QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"),
                                       QStringLiteral("Maker, USB Serial, A50285")}};
    });
    dialog.show();
    QApplication::processEvents();
    // click() does nothing on a disabled button, so the dialog must already accept an update with
    // the listed port. The handlers run within the call, and the events processed after it bring
    // the outcome onto the screen.
    dialog.findChild<QPushButton *>(QStringLiteral("Btn_Update"))->click();
    QApplication::processEvents();
    const QPixmap result = dialog.grab();
    dialog.hide();
    return result;
}

// Stands in for ser-update --read-image halfway through bank 1; it never ends by itself.
class HalfwayRead : public ToolRunner {
public:
    // The lines are emitted from within start(), so the caller must have connected to outputLine
    // before calling it. The signal belongs to the base class. No end is ever signalled, which
    // keeps the dialog in its reading state while it is grabbed.
    void start(const QString &, const QStringList &) override
    {
        for (const char *line : {"INIT: OK", "BANK 1: Read in Progress...", "75%"})
            emit outputLine(QString::fromLatin1(line));
    }
    // There is no process to stop, and no end is reported here either.
    void stop() override {}
};

// The update dialog while "Read Configuration from Device" reads the device.
QPixmap updateDialogReading(ShellFixture &fixture)
{
    auto *dialog = fixture.window().findChild<TFBoot *>();
    auto *read = dialog->findChild<ReadConfigurationPanel *>();
    // The name is supplied by a function instead of a prompt, which would wait for a user and hold
    // up the whole run.
    read->setNameAsker([](QWidget *) { return std::optional<QString>(QStringLiteral("Read from Line 4")); });
    // Each call of the factory gives a new runner that the caller owns. Both replacements must be
    // in place before the click below, because the click is what starts the reading.
    read->setRunnerFactory([] { return std::make_unique<HalfwayRead>(); });
    dialog->show();
    QApplication::processEvents();
    dialog->findChild<QPushButton *>(QStringLiteral("Btn_Read_Config"))->click();
    QApplication::processEvents();
    // The dialog is not hidden here. updateDialogWaiting(), the next entry in the table of main(),
    // uses the same dialog and hides it after its own picture.
    const QPixmap result = dialog->grab();
    return result;
}

// The update dialog while the updater runs.
QPixmap updateDialogWaiting(ShellFixture &fixture)
{
    auto *dialog = fixture.window().findChild<TFBoot *>();
    dialog->show();
    // The waiting label is shown directly, so no updater has to run. It is hidden again after the
    // grab because the dialog is shared.
    dialog->findChild<QLabel *>(QStringLiteral("L_Wait"))->show();
    QApplication::processEvents();
    const QPixmap result = dialog->grab();
    dialog->findChild<QLabel *>(QStringLiteral("L_Wait"))->hide();
    dialog->hide();
    return result;
}

// The updater's automatic panel as it opens, before its sequence starts.
QPixmap updaterAutomatic(ShellFixture &)
{
    // picture() only shows the window; it does not call openWindow(), which
    // updaterDeviceNotFound() uses for a real run. The port named here is therefore just text for
    // the picture.
    TFUpdate window({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FW"), QStringLiteral("FR"),
                     QStringLiteral("PW"), QStringLiteral("PR"), QStringLiteral("sim40723.sim"),
                     QStringLiteral("bin/")});
    return picture(&window);
}

// The updater's service panel, with the controls it keeps hidden as shipped.
QPixmap updaterService(ShellFixture &)
{
    // An empty argument list gives the service side of the window instead of the automatic panel.
    // updaterUsage() takes the same window without the next call, so the two pictures differ only
    // in the service controls.
    TFUpdate window({});
    window.setServiceControlsVisible(true);
    return picture(&window);
}

// The updater's states. The window is told what its run reports, with the run's own texts.
struct UpdaterState {
    // One StatusText code for each row of the panel, from top to bottom; the index is the row
    // number.
    std::array<int, 3> codes;
    int percent;
    // The text below the rows; it may hold a line break, as the one from backToConfigurator()
    // does.
    QString detail;
    // Handed to the panel together with the detail text, to tell a failure from an ordinary
    // message.
    bool failure;
};

// Puts the automatic panel into a given state without running an update. For updaterNoAnswer(),
// row 0 gets InitOk, row 1 WriteInProgress and row 2 Waiting, the progress is set to 0, and the
// retry line is shown as an ordinary message.
QPixmap updaterIn(const UpdaterState &state)
{
    TFUpdate window({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FW"), QStringLiteral("FR"),
                     QStringLiteral("PW"), QStringLiteral("PR"), QStringLiteral("MASTER/sim40723.sim"),
                     QStringLiteral("PROJECTS/Boiler/bin/")});
    auto *panel = window.findChild<AutoPanel *>(QStringLiteral("Panel_Auto"));
    // The row goes into StatusText::text() along with the code, since the wording is looked up for
    // both together. The limit of 3 must match the size of the codes array; at() would throw
    // beyond it.
    for (int row = 0; row < 3; ++row)
        panel->showStatus(row, state.codes.at(size_t(row)),
                          StatusText::text(row, state.codes.at(size_t(row))));
    panel->setProgress(state.percent);
    panel->showDetailLine(state.detail, state.failure);
    return picture(&window);
}

QString backToConfigurator()
{
    // The leading line break puts this sentence on a line of its own, below the verdict it is
    // appended to.
    return QLatin1Char('\n') + UpdaterTexts::text(UpdaterTexts::CloseToReturn);
}

QPixmap updaterNoAnswer(ShellFixture &)
{
    // The retry line comes from the function that words it for UpdateStory, so the picture follows
    // a change of the text. It is not marked as a failure, because a retry means the run is still
    // going on.
    return updaterIn({{StatusText::InitOk, StatusText::WriteInProgress, StatusText::Waiting},
                      0,
                      UpdateStory::retryLine(0x8000, 2, 5, true),
                      false});
}

QPixmap updaterDeviceNotFound(ShellFixture &)
{
    // A real run on a port that does not exist.
    qputenv(UpdaterRaise::EnvironmentName, "gw-screenshots");
    // The variable is set only around this constructor, so the window has to read it while it is
    // being built. Removing it straight afterwards keeps it away from the updater windows made by
    // later shots.
    TFUpdate window({QStringLiteral("/dev/ttyUSB9"), QStringLiteral("FW"), QStringLiteral("FR"),
                     QStringLiteral("PW"), QStringLiteral("PR"), QStringLiteral("MASTER/sim40723.sim"),
                     QStringLiteral("PROJECTS/Boiler/bin/")});
    qunsetenv(UpdaterRaise::EnvironmentName);
    // The timing has to be replaced before openWindow() starts the run, so that the picture does
    // not wait for the run's normal pauses.
    window.setUpdateTiming(UpdateTiming::immediate());
    bool ended = false;
    // The connection is made before openWindow(), so an end reported during that very call is not
    // missed.
    QObject::connect(&window, &TFUpdate::automaticUpdateFinished, [&ended] { ended = true; });
    window.openWindow();
    QElapsedTimer clock;
    clock.start();
    // Events are handled in turns of up to 50 ms until the run reports its end. After about 10
    // seconds the loop gives up and the window is pictured in whatever state it has reached, so a
    // stuck run cannot block the other shots.
    while (!ended && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // openWindow() has already shown the window, so it is grabbed directly instead of going
    // through picture().
    const QPixmap result = window.grab();
    window.hide();
    return result;
}

QPixmap updaterFirmwareFailed(ShellFixture &)
{
    // The fields are parsed from an argument list of the same form the updater windows get, so the
    // story knows the file names it may mention.
    UpdateCommandLine fields = UpdateCommandLine::fromArguments(
        {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FW"), QStringLiteral("FR"), QStringLiteral("PW"),
         QStringLiteral("PR"), QStringLiteral("MASTER/sim40723.sim"), QStringLiteral("bin/")});
    UpdateStory story(fields);
    // The story is told its steps in the order of a real run: write, read back, then the failure.
    // Its verdict is asked for last, after everything it may draw on has been recorded.
    story.begin(UpdateStory::Part::FirmwareWrite);
    story.begin(UpdateStory::Part::FirmwareReadBack);
    // The text has a place marker that arg() fills with the name of the firmware file that was
    // compared.
    story.failed(
        StatusText::Firmware,
        UpdaterTexts::text(UpdaterTexts::ReadBackDiffers).arg(QStringLiteral("MASTER/sim40723.sim")));
    // The last row stays at Waiting, since the story ends in the firmware part and the part after
    // it never begins. The flag is true, so the detail is shown as a failure.
    return updaterIn({{StatusText::InitOk, StatusText::ErrorAfterRead, StatusText::Waiting},
                      0,
                      story.verdict(UpdateResult::FirmwareFailed) + backToConfigurator(),
                      true});
}

QPixmap updaterCompleted(ShellFixture &)
{
    // A success needs no recorded steps or file names, so an empty story made from a default
    // command line is enough to word the verdict.
    return updaterIn({{StatusText::InitOk, StatusText::Ok, StatusText::Ok},
                      100,
                      UpdateStory(UpdateCommandLine()).verdict(UpdateResult::Success) + backToConfigurator(),
                      false});
}

// Started without arguments: the service controls stay hidden and the window says how the
// program is used.
QPixmap updaterUsage(ShellFixture &)
{
    TFUpdate window({});
    return picture(&window);
}

QPixmap updaterProgress(ShellFixture &)
{
    TFUpdate window({});
    // The progress window belongs to the updater window, which is never shown itself but must live
    // until the picture is taken.
    return picture(window.progressWindow());
}

// The open configuration's three files, so the editors show real content.
void writeConfiguration(ShellFixture &fixture, const QString &folder)
{
    // Paths are relative to the fixture's program folder. Existing content is replaced, which
    // watchWindow() uses to put its own request list over the one written here. The version note
    // stands after the root element, as an XML comment.
    fixture.writeFile(
        folder + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><CAN_Baud>7</CAN_Baud><CAN_EN_HB>1</CAN_EN_HB>"
        "<CAN_COB_Time>1000</CAN_COB_Time><CAN_COB_HB>0x701</CAN_COB_HB>"
        "<CAN_COB_Type_HB>0</CAN_COB_Type_HB><CAN_NB_HB>1</CAN_NB_HB>"
        "<CAN_Data_HB>05</CAN_Data_HB><ModbusM_Serial>1</ModbusM_Serial>"
        "<ModbusM_Baudrate>4</ModbusM_Baudrate><ModbusM_Parity>2</ModbusM_Parity>"
        "<ModbusM_Time_Out>500</ModbusM_Time_Out><ModbusM_Delay_Cyclic>50</ModbusM_Delay_Cyclic>"
        "</General_Parameter><!--SW_VERSION = 1.105-->");
    // One row has a cycle time and the other has 0, so the editor shows both kinds.
    fixture.writeFile(folder + QStringLiteral("/COB_Request.xml"),
                      "<COB_Request>"
                      "<row COB=\"0x181\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"2\" "
                      "Quantity=\"2\" Float_To_Int=\"Y\" Mol_Fact=\"1\" CycTime=\"1000\" Max_Error=\"5\" "
                      "Mnemonic=\"Boiler temperature\"/>"
                      "<row COB=\"0x182\" CAN_Type=\"0\" ID_Modbus=\"2\" Address_Word=\"100\" Type=\"0\" "
                      "Quantity=\"16\" Float_To_Int=\"N\" Mol_Fact=\"1\" CycTime=\"0\" Max_Error=\"0\" "
                      "Mnemonic=\"Pump states\"/>"
                      "</COB_Request><!--SW_VERSION = 1.105-->");
    // The settings list uses the same root element, COB_Request, as the request list; only the
    // file name tells them apart. Its rows have no cycle, factor or error fields.
    fixture.writeFile(folder + QStringLiteral("/COB_Setting.xml"),
                      "<COB_Request>"
                      "<row COB=\"0x201\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"10\" Type=\"1\" "
                      "Quantity=\"1\" Mnemonic=\"Set point\"/>"
                      "</COB_Request><!--SW_VERSION = 1.105-->");
}

// A configuration with a few problems for the configuration check, opened for the duration of
// one picture.
template <typename Shot> QPixmap withProblems(ShellFixture &fixture, Shot shot)
{
    const QString folder = QStringLiteral("PROJECTS/Plant A");
    // The heartbeat uses identifier 0x183, which the third request row below uses as well.
    fixture.writeFile(
        folder + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><CAN_Baud>1</CAN_Baud><CAN_EN_HB>1</CAN_EN_HB>"
        "<CAN_COB_Time>100</CAN_COB_Time><CAN_COB_HB>0x183</CAN_COB_HB>"
        "<CAN_COB_Type_HB>0</CAN_COB_Type_HB><CAN_NB_HB>1</CAN_NB_HB>"
        "<CAN_Data_HB>05</CAN_Data_HB><ModbusM_Serial>1</ModbusM_Serial>"
        "<ModbusM_Baudrate>3</ModbusM_Baudrate><ModbusM_Parity>0</ModbusM_Parity>"
        "<ModbusM_Time_Out>500</ModbusM_Time_Out><ModbusM_Delay_Cyclic>20</ModbusM_Delay_Cyclic>"
        "</General_Parameter><!--SW_VERSION = 1.105-->");
    QByteArray requests = "<COB_Request>";
    // The columns are COB, ID_Modbus, Address_Word, Type, Quantity and CycTime, in the order of
    // the markers %1 to %6. The fourth row asks slave 0, the Modbus broadcast address, which no
    // slave answers. The fifth starts at 65534 with quantity 4 and so would reach 65537, past the
    // last 16-bit address 65535.
    const char *rows[][6] = {
        {"0x181", "1", "0", "2", "2", "100"},     {"0x182", "1", "100", "0", "16", "100"},
        {"0x183", "2", "0", "3", "4", "50"},      {"0x184", "0", "10", "2", "2", "1000"},
        {"0x185", "3", "65534", "2", "4", "200"}, {"0x186", "3", "20", "1", "8", "100"}};
    // The arg() call with several strings replaces all markers in one pass, so a value is never
    // searched for markers itself.
    for (const auto &row : rows)
        requests += QStringLiteral("<row COB=\"%1\" CAN_Type=\"0\" ID_Modbus=\"%2\" Address_Word=\"%3\" "
                                   "Type=\"%4\" Quantity=\"%5\" Float_To_Int=\"N\" Mol_Fact=\"1\" "
                                   "CycTime=\"%6\" Max_Error=\"3\" Mnemonic=\"Read\"/>")
                        .arg(row[0], row[1], row[2], row[3], row[4], row[5])
                        .toUtf8();
    fixture.writeFile(folder + QStringLiteral("/COB_Request.xml"),
                      requests + "</COB_Request><!--SW_VERSION = 1.105-->");
    // The first row writes four words from 10, that is 10 to 13, and the second writes word 12 of
    // the same slave, so they overlap. The third row uses identifier 0x182, which the second
    // request row also has.
    fixture.writeFile(folder + QStringLiteral("/COB_Setting.xml"),
                      "<COB_Request>"
                      "<row COB=\"0x201\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"10\" Type=\"1\" "
                      "Quantity=\"4\" Mnemonic=\"Set points\"/>"
                      "<row COB=\"0x202\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"12\" Type=\"1\" "
                      "Quantity=\"1\" Mnemonic=\"Speed\"/>"
                      "<row COB=\"0x182\" CAN_Type=\"0\" ID_Modbus=\"4\" Address_Word=\"0\" Type=\"0\" "
                      "Quantity=\"1\" Mnemonic=\"Reset\"/>"
                      "</COB_Request><!--SW_VERSION = 1.105-->");
    ConfiguratorState &state = fixture.state();
    const QString open = state.Project_Name;
    // The files must be complete before the folder is opened, and the shot must take its picture
    // before the former configuration returns. The shot therefore hands back a finished pixmap,
    // not a window to be grabbed later.
    ConfigurationFolders::open(state, QStringLiteral("Plant A"));
    const QPixmap result = shot();
    ConfigurationFolders::open(state, open);
    return result;
}

QPixmap checkReport(ShellFixture &fixture)
{
    return withProblems(fixture, [&fixture] {
        auto *report = fixture.window().findChild<TFCheckReport *>();
        report->setMode(TFCheckReport::Mode::BeforeUpdate);
        // The report window is shared and may hold an older result, so it is refreshed after Plant
        // A has been opened and the mode has been set.
        report->Refresh();
        return picture(report);
    });
}

// The COB Request editor with its marks; the cell under the mouse shows its finding as tooltip.
QPixmap checkMarks(ShellFixture &fixture)
{
    return withProblems(fixture, [&fixture] {
        auto *editor = fixture.window().findChild<TFCOB_Request_723 *>();
        editor->show();
        QApplication::processEvents();
        // A tooltip is a top-level window of its own and is not part of the editor's grab. The
        // editor is pictured first, and the tooltip is painted onto that picture below.
        QPixmap result = editor->grab();
        // The tooltip of the marked cell in row 4, drawn where it appears under the mouse.
        auto *table = editor->findChild<GridTableView *>(QStringLiteral("sga"));
        // Counted from 0, this is the fourth row, the one that asks slave 0.
        const QModelIndex cell = editor->table().index(3, 3);
        const QRect rect = table->visualRect(cell);
        // visualRect() is relative to the table's viewport, while the picture starts at the
        // editor's corner, hence the mapping. The tooltip goes one row height below the middle of
        // the cell: with a cell 20 pixels high centred at 70, it starts at 90 in the viewport.
        const QPoint at = table->viewport()->mapTo(editor, rect.center() + QPoint(0, rect.height()));
        // showText() expects screen coordinates, unlike the drawing position above. The text is
        // the model's own finding for the cell; with an empty text Qt would show no tooltip.
        QToolTip::showText(table->viewport()->mapToGlobal(rect.center()),
                           cell.data(Qt::ToolTipRole).toString(), table->viewport());
        QApplication::processEvents();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Qt offers no public access to its tooltip widget, so it is recognised by its class
            // name. A hidden label may still be among the top-level widgets, hence the check that
            // it is visible.
            if (widget->inherits("QTipLabel") && widget->isVisible()) {
                QPainter painter(&result);
                painter.drawPixmap(at, widget->grab());
            }
        }
        QToolTip::hideText();
        editor->hide();
        return result;
    });
}

// The watch window over a recorded log of the open configuration: every cyclic frame on time but
// one late and one never sent, the heartbeat, and two identifiers nobody configured.
QPixmap watchWindow(ShellFixture &fixture)
{
    const QString folder = QStringLiteral("PROJECTS/Test Bench");
    // All three files are written first, and then the request list is replaced below. The
    // communication settings with the heartbeat and the settings list remain as written here.
    writeConfiguration(fixture, folder);
    QString rows;
    // A period of 0 marks the one row without a cycle; no frames are made up for it in the log.
    const struct {
        const char *cob;
        int period;
        const char *name;
    } requests[] = {{"0x181", 100, "Tank level"},    {"0x182", 100, "Tank temperature"},
                    {"0x183", 250, "Pump pressure"}, {"0x184", 500, "Flow"},
                    {"0x185", 200, "Motor current"}, {"0x186", 0, "Alarm word"}};
    for (const auto &row : requests)
        rows +=
            QStringLiteral("<row COB=\"%1\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"2\" "
                           "Quantity=\"2\" Float_To_Int=\"N\" Mol_Fact=\"1\" CycTime=\"%2\" Max_Error=\"3\" "
                           "Mnemonic=\"%3\"/>")
                .arg(QLatin1String(row.cob))
                .arg(row.period)
                .arg(QLatin1String(row.name));
    fixture.writeFile(folder + QStringLiteral("/COB_Request.xml"),
                      "<COB_Request>" + rows.toUtf8() + "</COB_Request><!--SW_VERSION = 1.105-->");
    ConfiguratorState &state = fixture.state();
    const QString open = state.Project_Name;
    ConfigurationFolders::open(state, QStringLiteral("Test Bench"));
    QString error;
    // The plan is read from the folder that has just been opened, and the log is derived from it.
    // The recorded identifiers and periods therefore follow the configuration the watch window
    // compares them with.
    const WatchPlan plan = WatchPlan::readFolder(state.Path_Configuration, error);
    QFile log(fixture.path(QStringLiteral("field.log")));
    // An empty pixmap cannot be saved, so main() reports this picture as failed and goes on.
    if (!log.open(QIODevice::WriteOnly))
        return {};
    // A fixed start in microseconds, so the recorded times do not depend on the clock of the
    // machine.
    constexpr qint64 start = Q_INT64_C(1765900000000000);
    // Gathered, then written in time order as a logger writes them.
    QList<QCanBusFrame> frames;
    // Only collects the frame; nothing reaches the file until all frames have been sorted.
    const auto write = [&frames](quint32 id, qint64 timeUs, const QByteArray &data) {
        QCanBusFrame frame(id, data);
        frame.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(timeUs));
        frames.append(frame);
    };
    int cyclic = 0;
    for (const PlannedFrame &frame : plan.frames) {
        if (!frame.isCyclic())
            continue;
        // Counts the cyclic frames from 1 in the order of the plan. The third gets a late gap and
        // the fifth is left out entirely.
        ++cyclic;
        if (cyclic == 5)
            continue; // never on the bus
        // Covers 20 seconds in milliseconds; a frame with a period of 250 is due 80 times.
        for (qint64 t = 0; t < 20000; t += frame.periodMs) {
            // Leaves out one frame. With a period of 250 the window runs from just after 8000 to
            // below 8385, so only 8250 is dropped and the frames at 8000 and 8500 end up 500 ms
            // apart.
            if (cyclic == 3 && t > 8000 && t < 8000 + 3 * frame.periodMs / 2 + 10)
                continue; // one late gap
            // Milliseconds become microseconds, plus a small shift of 0 to 1800 so that the times
            // look measured. At t = 250 the remainder of 7 is 5, which adds 1500. The last data
            // byte grows with t, so the values change over the log.
            write(frame.cob, start + t * 1000 + (t % 7) * 300,
                  QByteArray::fromHex("0102").append(char(t / 100)));
        }
    }
    for (qint64 t = 0; t < 20000; t += 50)
        write(0x3A0, start + t * 1000 + 17, QByteArray::fromHex("FF00"));
    write(0x581, start + 12000000, QByteArray::fromHex("4300100000000000"));
    QCanBusFrame passive(QCanBusFrame::ErrorFrame);
    passive.setError(QCanBusFrame::ControllerError | QCanBusFrame::MissingAcknowledgmentError);
    passive.setPayload(QByteArray::fromHex("0020000000000000"));
    // The error frame lies 8.1 seconds into the log, while the third cyclic frame is late.
    passive.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(start + 8100000));
    frames.append(passive);
    // The frames were gathered one identifier after another, so they must be sorted to interleave
    // as on a bus. The stable sort keeps frames with equal times in the order they were added.
    std::stable_sort(frames.begin(), frames.end(), [](const QCanBusFrame &a, const QCanBusFrame &b) {
        return CandumpLine::microseconds(a) < CandumpLine::microseconds(b);
    });
    for (const QCanBusFrame &frame : frames)
        log.write(CandumpLine::format(frame, QStringLiteral("can0")).toLatin1() + '\n');
    // Closing writes out what is still buffered; the watch window opens the same file by name
    // below.
    log.close();

    auto *watch = fixture.window().findChild<TFWatch *>();
    // The watch window is shared, so it has to load the plan of the configuration opened above
    // before the log is read against it.
    watch->Load_Plan();
    // The button asks for a file, so the answer must be ready before the click; a real file dialog
    // would wait for a user. Scripting ends right after the click, so later file dialogs are not
    // affected.
    FileDialog::scriptAnswers({log.fileName()});
    auto *openLog = watch->findChild<QPushButton *>(QStringLiteral("Btn_OpenLog"));
    openLog->click();
    FileDialog::stopScripting();
    // The log is read on a worker; the button comes back when the table shows it.
    QElapsedTimer clock;
    clock.start();
    // The loop relies on the click having disabled the button already; if it were still enabled,
    // the wait would end at once. As in updaterDeviceNotFound(), it gives up after about 10
    // seconds.
    while (!openLog->isEnabled() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QPixmap result = picture(watch);
    ConfigurationFolders::open(state, open);
    return result;
}

// A program folder with a few configurations, one of them open, and the shipped language files.
void prepare(ShellFixture &fixture, const QString &languageFolder, const QString &language)
{
    for (const char *name : {"Boiler House", "Line 4 Conveyor", "Plant A", "Test Bench"})
        fixture.makeFolder(QStringLiteral("PROJECTS/%1/bin").arg(QLatin1String(name)));
    // Without a language folder nothing is copied. Only files directly inside the folder are
    // taken, and LANGUAGE must already exist, because QFile::copy() creates no folders; main()
    // makes it before calling prepare().
    if (!languageFolder.isEmpty()) {
        const QDir source(languageFolder);
        for (const QString &file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), fixture.path(QStringLiteral("LANGUAGE/") + file));
    }
    writeConfiguration(fixture, QStringLiteral("PROJECTS/Line 4 Conveyor"));
    // The settings name the configuration to open and the language. They are written here, before
    // main() starts the fixture, so that both are in place from the beginning.
    fixture.writeSettings(QStringLiteral("Line 4 Conveyor"), language);
}

} // namespace

// Returns 2 for missing arguments, 1 if the output folder cannot be made or a picture cannot be
// saved, and 0 if all pictures were written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The same font as the programs themselves set.
    QApplication::setFont(Theme::font());
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    // The list starts with the program name, so fewer than two entries means that no output folder
    // was given.
    if (arguments.size() < 2) {
        err << "Usage: gw_screenshots OUTPUT_FOLDER [LANGUAGE_FOLDER [LANGUAGE]]\n";
        return 2;
    }
    const QDir output(arguments.at(1));
    // mkpath() also succeeds if the folder already exists, so the program can be run again into
    // the same folder.
    if (!QDir().mkpath(output.path())) {
        err << "Cannot create " << output.path() << "\n";
        return 1;
    }

    ShellFixture fixture;
    fixture.makeFolder(QStringLiteral("LANGUAGE"));
    const QString language = arguments.size() > 3 ? arguments.at(3) : QStringLiteral("English");
    // value(2) gives an empty string if the argument is missing, which prepare() takes as no
    // language folder.
    prepare(fixture, arguments.value(2), language);
    // The updater speaks the configurator's language as the configurator would make it.
    std::unique_ptr<UpdaterTranslator> updaterLanguage;
    // For a language such as French, the file French.lng is read from the given folder. English
    // and a run without a language folder need no translator.
    if (language != QLatin1String("English") && !arguments.value(2).isEmpty()) {
        updaterLanguage = std::make_unique<UpdaterTranslator>(
            QDir(arguments.value(2)).filePath(language + QStringLiteral(".lng")));
        // Installing does not hand over ownership, so the pointer lives in main() until all
        // pictures are taken. It is installed before the updater windows are built, so they can
        // take their texts from it.
        QCoreApplication::installTranslator(updaterLanguage.get());
    }
    fixture.start();

    // The shots run in this order on one fixture, and the order matters: update-dialog.png sets
    // the port list for the reading and waiting pictures, and the waiting picture hides the dialog
    // that the reading one leaves open.
    const QList<QPair<QString, std::function<QPixmap(ShellFixture &)>>> shots = {
        {QStringLiteral("main-window.png"), mainWindow},
        {QStringLiteral("new-configuration.png"), newConfiguration},
        {QStringLiteral("open-configuration.png"), openConfiguration},
        {QStringLiteral("about.png"), about},
        {QStringLiteral("options.png"), options},
        {QStringLiteral("set-communication.png"), communication},
        {QStringLiteral("cob-request.png"), cobRequest},
        {QStringLiteral("cob-setting.png"), cobSetting},
        {QStringLiteral("main-window-notice.png"), mainWindowNotice},
        {QStringLiteral("cob-request-keyboard.png"), cobRequestKeyboard},
        {QStringLiteral("update-dialog.png"), updateDialog},
        {QStringLiteral("update-dialog-reading.png"), updateDialogReading},
        {QStringLiteral("update-dialog-waiting.png"), updateDialogWaiting},
        {QStringLiteral("update-dialog-ended.png"), updateDialogEnded},
        {QStringLiteral("updater-automatic.png"), updaterAutomatic},
        {QStringLiteral("updater-service.png"), updaterService},
        {QStringLiteral("updater-progress.png"), updaterProgress},
        {QStringLiteral("updater-no-answer.png"), updaterNoAnswer},
        {QStringLiteral("updater-device-not-found.png"), updaterDeviceNotFound},
        {QStringLiteral("updater-firmware-failed.png"), updaterFirmwareFailed},
        {QStringLiteral("updater-completed.png"), updaterCompleted},
        {QStringLiteral("updater-usage.png"), updaterUsage},
        {QStringLiteral("check-report.png"), checkReport},
        {QStringLiteral("check-marks.png"), checkMarks},
        {QStringLiteral("watch-window.png"), watchWindow},
        {QStringLiteral("trial-window.png"), trialWindow},
        {QStringLiteral("trial-cycle.png"), trialCycle},
        {QStringLiteral("trial-find-slaves.png"), trialFindSlaves},
        {QStringLiteral("trial-send-request.png"), trialSendRequest},
        {QStringLiteral("monitor-window.png"), monitorWindow},
    };
    int failures = 0;
    for (const auto &[file, shoot] : shots) {
        const QString target = output.filePath(file);
        // save() picks the format from the .png ending. It returns false for an empty pixmap as
        // well, so a shot that gave up counts as a failure, and the remaining pictures are still
        // made.
        if (shoot(fixture).save(target)) {
            QTextStream(stdout) << target << "\n";
        } else {
            err << "Cannot write " << target << "\n";
            ++failures;
        }
    }
    fixture.stop();
    return failures == 0 ? 0 : 1;
}
