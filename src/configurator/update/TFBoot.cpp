#include "TFBoot.h"

#include "BootCommandLine.h"
#include "ConfiguratorState.h"
#include "Icons.h"
#include "PictureButton.h"
#include "ReadConfigurationPanel.h"
#include "SerialPortList.h"
#include "Theme.h"
#include "UpdateEnding.h"
#include "UpdateOptions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace {

constexpr int clientWidth = 449;
constexpr int titleHeight = 69;
constexpr int serialHeight = 51;
constexpr int optionsHeight = 72;
constexpr int buttonHeight = 40;
constexpr int margin = 16;

QWidget *panel(QWidget *parent, const char *name)
{
    auto *result = new QWidget(parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

QLabel *label(QWidget *parent, const char *name, int left, int top)
{
    auto *result = new QLabel(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setTextFormat(Qt::PlainText);
    result->move(left, top);
    return result;
}

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    // The captions sit in no layout, so without this a label would keep its old size and cut off a
    // longer translation.
    label->adjustSize();
}

QComboBox *dropDownList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *result = new QComboBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setEditable(false);
    result->setGeometry(geometry);
    return result;
}

} // namespace

TFBoot::TFBoot(ConfiguratorState &state, StartProgram startProgram, QWidget *parent)
    : QDialog(parent), state(state), startProgram(std::move(startProgram)),
      portLister(&SerialPortList::systemPorts), byIdFolder(SerialPortList::systemByIdFolder())
{
    FormCreate();
}

void TFBoot::setPortLister(PortLister lister)
{
    portLister = std::move(lister);
}

void TFBoot::FormCreate()
{
    setObjectName(QStringLiteral("FBoot"));
    Theme::apply(this);
    setModal(true);
    // A fixed border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Created in tab order: header, serial, options, buttons.
    Create_Title();
    // The Create methods must all have run before setTabOrder, Lay_Out and Set_Lang, which use the
    // widgets without a null check.
    Create_Serial();
    Create_Options();
    Create_Read();
    Create_Buttons();
    setTabOrder(CB_COM_Port, Btn_COM_List);
    setTabOrder(Btn_COM_List, CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, P_Read);
    setTabOrder(P_Read, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);

    Lay_Out();
    Set_Lang();
}

void TFBoot::Create_Title()
{
    P_Title = panel(this, "P_Title");
    L_SW_Code = label(P_Title, "L_SW_Code", margin, 4);
    Theme::styleHeaderCode(L_SW_Code);
    L_SW_Desc = label(P_Title, "L_SW_Desc", margin, 44);
    Theme::styleHeaderSubject(L_SW_Desc);
    auto *line = new QFrame(P_Title);
    line->setObjectName(QStringLiteral("Line_Title"));
    line->setGeometry(0, titleHeight - 1, clientWidth, 1);
    line->setStyleSheet(QStringLiteral("QFrame#Line_Title { background-color: silver; }"));
}

void TFBoot::Create_Serial()
{
    P_Serial = panel(this, "P_Serial");
    L_COM_Port = label(P_Serial, "L_COM_Port", margin, 4);
    // Wide enough for a port with its description; the open list widens to its longest entry.
    CB_COM_Port = dropDownList(P_Serial, "CB_COM_Port", {margin, 21, 300, 24});
    // A port the list does not know (a simulator's pseudo-terminal) can be typed in.
    CB_COM_Port->setEditable(true);
    CB_COM_Port->setInsertPolicy(QComboBox::NoInsert);
    Btn_COM_List = new PictureButton(Icons::icon(Icons::Kind::Refresh), QString(), P_Serial);
    Btn_COM_List->setObjectName(QStringLiteral("Btn_COM_List"));
    Btn_COM_List->setPictureOnly(true);
    // Buttons in a dialog are auto-default: without this, Enter with the focus here would reload
    // the list instead of starting the update.
    Btn_COM_List->setAutoDefault(false);
    Btn_COM_List->setGeometry(margin + 306, 19, 28, 28);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBoot::Btn_COM_ListClick);
}

void TFBoot::Create_Options()
{
    P_Options = panel(this, "P_Options");
    L_Update_Option = label(P_Options, "L_Update_Option", margin, 4);
    CB_Update_Options = dropDownList(P_Options, "CB_Update_Options", {margin, 21, 260, 24});
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(margin, 48, 260, 20);
    L_Wait = label(P_Options, "L_Wait", margin + 268, 4);
    L_Wait->setWordWrap(true);
    L_Wait->setFont(Theme::font(11, true));
    L_Wait->resize(clientWidth - L_Wait->x() - 8, optionsHeight - 8);
    L_Wait->hide();
    // Under the options, as tall as its text: how the last update ended.
    P_Result = panel(this, "P_Result");
    L_Result = label(P_Result, "L_Result", margin, 2);
    L_Result->setWordWrap(true);
    L_Result->setFont(Theme::font(11, true));
    L_Result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    P_Result->hide();
}

void TFBoot::Create_Read()
{
    // The panel gets a function, not a value, so that it can ask for the port chosen at that
    // moment rather than at creation.
    P_Read = new ReadConfigurationPanel(
        state, [this] { return selectedPort(); }, this);
    connect(P_Read, &ReadConfigurationPanel::readingChanged, this, &TFBoot::Reading_Changed);
    connect(P_Read, &ReadConfigurationPanel::configurationOpened, this, &QDialog::accept);
}

// Btn_Cancel is left enabled, because through reject it is the way to stop the read.
void TFBoot::Reading_Changed(bool reading)
{
    // The window stays live while the device is read; only the other actions wait.
    for (QWidget *control : {static_cast<QWidget *>(P_Serial), static_cast<QWidget *>(P_Options),
                             static_cast<QWidget *>(Btn_Update)})
        control->setEnabled(!reading);
}

// Cancel, Escape and the close box all arrive here. A request during a read only stops it and
// leaves the dialog open; the dialog closes on a request made once isReading is false.
void TFBoot::reject()
{
    if (P_Read->isReading()) {
        P_Read->stopReading();
        return;
    }
    QDialog::reject();
}

void TFBoot::Create_Buttons()
{
    P_Button = panel(this, "P_Button");
    auto *line = new QFrame(P_Button);
    line->setObjectName(QStringLiteral("Line_Button"));
    line->setGeometry(0, 0, clientWidth, 1);
    line->setStyleSheet(QStringLiteral("QFrame#Line_Button { background-color: silver; }"));

    constexpr int updateWidth = 200;
    constexpr int cancelWidth = 110;
    const int updateLeft = clientWidth - 12 - updateWidth;
    Btn_Cancel = new PictureButton(Icons::icon(Icons::Kind::Cancel), QString(), P_Button);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setAutoDefault(false);
    Btn_Cancel->setGeometry(updateLeft - 8 - cancelWidth, 6, cancelWidth, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Btn_Update = new PictureButton(Icons::icon(Icons::Kind::Update), QString(), P_Button);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->setDefault(true);
    Btn_Update->setGeometry(updateLeft, 6, updateWidth, 28);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
}

// Resizes L_Result as well as measuring it, although the method is const. The wrapped text gets
// 449 - 32 = 417 pixels, and the 6 extra cover the label's top offset of 2 and 4 below it. Without
// a stored run the height is 0, so the panel takes no room.
int TFBoot::resultHeight() const
{
    if (!lastRun)
        return 0;
    const int width = clientWidth - 2 * margin;
    L_Result->resize(width, L_Result->heightForWidth(width));
    return L_Result->height() + 6;
}

void TFBoot::Lay_Out()
{
    // The panels stacked from the top; the window is exactly as high as they are together.
    int top = 0;
    // The cast of P_Read gives the pairs one common type, which the braced list needs. Without a
    // result the heights add up to 69 + 51 + 72 + 0 + 44 + 40 = 276; a result text 20 pixels high
    // makes it 302.
    for (const auto &[panel, height] :
         {std::pair{P_Title, titleHeight}, std::pair{P_Serial, serialHeight},
          std::pair{P_Options, optionsHeight}, std::pair{P_Result, resultHeight()},
          std::pair{static_cast<QWidget *>(P_Read), int(ReadConfigurationPanel::PanelHeight)},
          std::pair{P_Button, buttonHeight}}) {
        panel->setGeometry(0, top, clientWidth, height);
        top += height;
    }
    setFixedSize(clientWidth, top);
}

// Can be called again after a language change. It selects the first update option, so a caller
// that wants the stored one must set it afterwards, as FormShow does. The closing Show_Ending
// rewrites the result line in the new language and stacks the panels again.
void TFBoot::Set_Lang()
{
    const LanguageTable &texts = state.Lang_Table;
    setWindowTitle(texts[700]);
    setCaption(L_SW_Desc, texts[701]);
    setCaption(L_COM_Port, texts[707]);
    setCaption(L_Update_Option, texts[714]);
    CB_Update_Options->clear();
    CB_Update_Options->addItems({texts[715], texts[716], texts[717]});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(texts[718]);
    Btn_Cancel->setText(texts[719]);
    Btn_Update->setText(texts[720]);
    CB_COM_Port->setToolTip(texts[725]);
    Btn_COM_List->setHint(texts[727]);
    CB_Update_Options->setToolTip(texts[732]);
    CB_Update_Option_Read_Back->setToolTip(texts[733]);
    Btn_Cancel->setHint(texts[734]);
    Btn_Update->setHint(texts[735]);
    P_Read->Set_Lang();
    L_Wait->setText(texts[742]);
    Show_Ending();
}

void TFBoot::Show_Ending()
{
    P_Result->setVisible(lastRun.has_value());
    if (lastRun) {
        const int index = UpdateEnding::textIndex(*lastRun);
        const QString text = state.Lang_Table[index];
        // The number goes into the OtherCode text alone: exit code 9 is put into entry 215, while
        // exit code 4 shows entry 211 as it stands.
        L_Result->setText(index == UpdateEnding::OtherCode ? text.arg(lastRun->exitCode) : text);
        QPalette palette = L_Result->palette();
        palette.setColor(QPalette::WindowText, UpdateEnding::succeeded(*lastRun) ? QColor(0x00, 0x80, 0x00)
                                                                                 : QColor(0xC0, 0x00, 0x00));
        L_Result->setPalette(palette);
    }
    // Comes last because the panel's height depends on the text just set. It is needed without a
    // result too, to give the space back.
    Lay_Out();
}

void TFBoot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFBoot::FormShow()
{
    // Every showing starts afresh, its texts included: no ending of an earlier update, no step
    // of an earlier read.
    lastRun.reset();
    P_Read->clearStatus();
    Set_Lang();
    setCaption(L_SW_Code, ConfiguratorState::Software_Code);
    Lay_Out();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    CB_Update_Options->setCurrentIndex(UpdateOptions::shownOption(state.Update_Option));
    CB_Update_Option_Read_Back->setChecked(state.Read_Back);
    update_ComPort();
    selectPort(state.Update_Port);
    CB_COM_Port->setFocus();
}

void TFBoot::selectPort(const QString &port)
{
    if (port.isEmpty())
        return;
    const int listed = CB_COM_Port->findData(port);
    if (listed >= 0)
        CB_COM_Port->setCurrentIndex(listed);
    else
        CB_COM_Port->setEditText(port);
    CB_COM_Port->lineEdit()->setCursorPosition(0);
}

// Rebuilds the list and drops the former choice: the first port is selected again, or nothing when
// there are no ports.
void TFBoot::update_ComPort()
{
    CB_COM_Port->clear();
    // The ports in reading order, then their stable names.
    const QList<SerialPortEntry> ports =
        SerialPortList::withStableNames(SerialPortList::Enum_COM_Ports(portLister), byIdFolder);
    for (const SerialPortEntry &port : ports) {
        CB_COM_Port->addItem(SerialPortList::shownText(port), port.systemLocation);
        CB_COM_Port->setItemData(CB_COM_Port->count() - 1, port.systemLocation, Qt::ToolTipRole);
    }
    if (auto *view = CB_COM_Port->view())
        view->setMinimumWidth(view->sizeHintForColumn(0) + 24);
    // addItem selects the first entry of an empty list; said here so that it stays so.
    CB_COM_Port->setCurrentIndex(ports.isEmpty() ? -1 : 0);
    // The box shows the start of the entry (the port's name), not its end.
    CB_COM_Port->lineEdit()->setCursorPosition(0);
}

// Typing in the box can leave currentIndex on the entry chosen before, so the index counts only
// while the text still matches that entry. With an entry shown as "ttyUSB0 (Adapter)" the result
// is its data, /dev/ttyUSB0; once /dev/pts/5 is typed over it, the trimmed typed text is returned.
// With nothing chosen or typed the result is empty.
QString TFBoot::selectedPort() const
{
    const QString text = CB_COM_Port->currentText().trimmed();
    const int index = CB_COM_Port->currentIndex();
    if (index >= 0 && CB_COM_Port->itemText(index) == CB_COM_Port->currentText())
        return CB_COM_Port->itemData(index).toString();
    return text;
}

void TFBoot::Btn_COM_ListClick()
{
    update_ComPort();
}

void TFBoot::Btn_UpdateClick()
{
    state.Update_Option = CB_Update_Options->currentIndex();
    state.Read_Back = CB_Update_Option_Read_Back->isChecked();
    const QString port = selectedPort();
    state.Update_Port = port;
    const QString Parameter = BootCommandLine::compose(port, state.Update_Option, state.Read_Back,
                                                       state.Path_Master, state.Path_Configuration);
    const QStringList arguments = BootCommandLine::arguments(port, state.Update_Option, state.Read_Back,
                                                             state.Path_Master, state.Path_Configuration);
    if (!startProgram)
        return;
    lastRun.reset();
    Show_Ending();
    L_Wait->show();
    const UpdaterProcess::Result run =
        startProgram(BootCommandLine::updaterProgram(state.Path_Exe), Parameter, arguments, 0);
    L_Wait->hide();
    // A program that never started is told by its own message.
    if (run.outcome != UpdaterProcess::Outcome::NotStarted)
        lastRun = run;
    Show_Ending();
}
