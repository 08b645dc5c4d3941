#include "TFParGen.h"

#include "ChangedFileQuestion.h"
#include "ConfiguratorState.h"
#include "FieldMarks.h"
#include "Icons.h"
#include "MessageBox.h"
#include "ParGenCheck.h"
#include "ParGenFile.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

constexpr int clientWidth = 312;
constexpr int groupLeft = 8;
// The same margin on both sides: 312 - 2 * 8 = 296.
constexpr int groupWidth = clientWidth - 2 * groupLeft;
constexpr int canGroupTop = 70;
constexpr int groupGap = 6;
constexpr int firstRowTop = 22;
constexpr int rowPitch = 34;
constexpr int labelLeft = 10;
constexpr int controlLeft = 150;
// What the label column and a right margin of 10 leave: 296 - 150 - 10 = 136.
constexpr int controlWidth = groupWidth - controlLeft - 10;
constexpr int controlHeight = 22;
constexpr int groupBottomMargin = 10;
constexpr int buttonGap = 13;
constexpr int buttonWidth = 110;
constexpr int buttonHeight = 28;
// Measured from the bottom of the Modbus group, so it has to hold the gap, the button and the
// space below it: 13 + 28 + 13 = 54.
constexpr int bottomMargin = 54;

// Rows count from 0 inside a group box: row 0 starts at 22, row 6 at 22 + 6 * 34 = 226.
int rowTop(int row)
{
    return firstRowTop + row * rowPitch;
}

} // namespace

TFParGen::TFParGen(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
{
    setObjectName(QStringLiteral("TFParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Theme::apply(this);
    // A small or scaled screen: the window stays on it.
    ScreenFit::install(this);
    buildHeader();
    const QGroupBox *can = buildCanGroup();
    const QGroupBox *modbus = buildModbusGroup(can->geometry().bottom() + 1 + groupGap);
    const int modbusBottom = modbus->geometry().bottom() + 1;
    buildButtons(modbusBottom + buttonGap);
    setFixedSize(clientWidth, modbusBottom + bottomMargin);
    Set_Lang();
    marks = std::make_unique<FieldMarks>(state, parameterControls());
}

// Defined here and not in the header, where FieldMarks is only declared: the unique_ptr needs the
// complete type to delete it.
TFParGen::~TFParGen() = default;

QWidget *TFParGen::parameterWidget(const QString &parameter) const
{
    // An unknown or empty name gives null, which FormShow() relies on when no particular field was
    // asked for.
    return parameterControls().value(parameter);
}

QHash<QString, QWidget *> TFParGen::parameterControls() const
{
    // The keys must equal the element names that ParGenFile uses, since callers name a field by
    // its element.
    return {{QStringLiteral("CAN_Baud"), CB_CAN_Baud},
            {QStringLiteral("CAN_EN_HB"), CB_En_HeartBeat},
            {QStringLiteral("CAN_COB_Time"), E_CAN_HB_Time},
            {QStringLiteral("CAN_COB_HB"), E_CAN_HB_Cob},
            {QStringLiteral("CAN_COB_Type_HB"), CB_CAN_HB_Type},
            {QStringLiteral("CAN_NB_HB"), E_CAN_HB_NByte},
            {QStringLiteral("CAN_Data_HB"), E_CAN_HB_Data},
            {QStringLiteral("ModbusM_Serial"), CB_Serial_Modbus_Master},
            {QStringLiteral("ModbusM_Baudrate"), CB_Baud_Modbus_Master},
            {QStringLiteral("ModbusM_Parity"), CB_Par_Modbus_Master},
            {QStringLiteral("ModbusM_Time_Out"), E_TO_Modbus_Master},
            {QStringLiteral("ModbusM_Delay_Cyclic"), E_CD_Modbus_Master}};
}

int TFParGen::Show_At(const QString &parameter)
{
    // Stored before exec(), because exec() shows the window and so runs FormShow(), which uses the
    // name once and clears it.
    focusParameter = parameter;
    return exec();
}

void TFParGen::buildHeader()
{
    const Theme::HeaderLabels header = Theme::headerLabels(this, ConfiguratorState::Software_Code);
    header.code->setGeometry(groupLeft, 0, groupWidth, 44);
    L_SW_Desc = header.subject;
    L_SW_Desc->setGeometry(groupLeft + 2, 44, groupWidth, 20);
}

QGroupBox *TFParGen::buildCanGroup()
{
    GB_CAN = new QGroupBox(this);
    GB_CAN->setObjectName(QStringLiteral("GB_CAN"));
    L_CAN_Baud = addLabel(GB_CAN, "L_CAN_Baud", 0);
    CB_CAN_Baud = addList(GB_CAN, "CB_CAN_Baud", 0, ParGenData::canBaudItems());
    CB_En_HeartBeat = new QCheckBox(GB_CAN);
    CB_En_HeartBeat->setObjectName(QStringLiteral("CB_En_HeartBeat"));
    // The check box carries its own caption, so it spans both columns of row 1.
    CB_En_HeartBeat->setGeometry(labelLeft, rowTop(1), groupWidth - 2 * labelLeft, controlHeight);
    connect(CB_En_HeartBeat, &QCheckBox::toggled, this, &TFParGen::On_Click);
    L_CAN_HB_Time = addLabel(GB_CAN, "L_CAN_HB_Time", 2);
    E_CAN_HB_Time = addEdit(GB_CAN, "E_CAN_HB_Time", 2);
    L_CAN_HB_Cob = addLabel(GB_CAN, "L_CAN_HB_Cob", 3);
    E_CAN_HB_Cob = addEdit(GB_CAN, "E_CAN_HB_Cob", 3);
    L_CAN_HB_Type = addLabel(GB_CAN, "L_CAN_HB_Type", 4);
    CB_CAN_HB_Type = addList(GB_CAN, "CB_CAN_HB_Type", 4, ParGenData::heartBeatTypeItems());
    L_CAN_HB_NByte = addLabel(GB_CAN, "L_CAN_HB_NByte", 5);
    E_CAN_HB_NByte = addEdit(GB_CAN, "E_CAN_HB_NByte", 5);
    // The data text gets the whole width of the group, below its label.
    L_CAN_HB_Data = addLabel(GB_CAN, "L_CAN_HB_Data", 6);
    L_CAN_HB_Data->setFixedWidth(groupWidth - 2 * labelLeft);
    E_CAN_HB_Data = addEdit(GB_CAN, "E_CAN_HB_Data", 6);
    // The edit sits directly under its label instead of beside it: 226 + 22 = 248. The group then
    // ends at 248 + 22 + 10 = 280.
    const int dataTop = rowTop(6) + controlHeight;
    E_CAN_HB_Data->setGeometry(labelLeft, dataTop, groupWidth - 2 * labelLeft, controlHeight);
    GB_CAN->setGeometry(groupLeft, canGroupTop, groupWidth, dataTop + controlHeight + groupBottomMargin);
    return GB_CAN;
}

QGroupBox *TFParGen::buildModbusGroup(int top)
{
    GB_Modbus_Master = new QGroupBox(this);
    GB_Modbus_Master->setObjectName(QStringLiteral("GB_Modbus_Master"));
    L_ModMaster_Serial = addLabel(GB_Modbus_Master, "L_ModMaster_Serial", 0);
    CB_Serial_Modbus_Master =
        addList(GB_Modbus_Master, "CB_Serial_Modbus_Master", 0, ParGenData::serialItems());
    L_ModMaster_Baud = addLabel(GB_Modbus_Master, "L_ModMaster_Baud", 1);
    CB_Baud_Modbus_Master = addList(GB_Modbus_Master, "CB_Baud_Modbus_Master", 1, ParGenData::baudItems());
    L_ModMaster_Par = addLabel(GB_Modbus_Master, "L_ModMaster_Par", 2);
    CB_Par_Modbus_Master = addList(GB_Modbus_Master, "CB_Par_Modbus_Master", 2, ParGenData::parityItems());
    L_ModMaster_TO = addLabel(GB_Modbus_Master, "L_ModMaster_TO", 3);
    E_TO_Modbus_Master = addEdit(GB_Modbus_Master, "E_TO_Modbus_Master", 3);
    L_ModMaster_CD = addLabel(GB_Modbus_Master, "L_ModMaster_CD", 4);
    E_CD_Modbus_Master = addEdit(GB_Modbus_Master, "E_CD_Modbus_Master", 4);
    GB_Modbus_Master->setGeometry(groupLeft, top, groupWidth, rowTop(4) + controlHeight + groupBottomMargin);
    return GB_Modbus_Master;
}

void TFParGen::buildButtons(int top)
{
    // Centres the two buttons with 8 between them: (312 - 220 - 8) / 2 = 42, which puts Cancel at
    // 42 + 110 + 8 = 160.
    const int left = (clientWidth - 2 * buttonWidth - 8) / 2;
    Btn_OK = addButton("Btn_OK", left, top);
    Btn_OK->setIcon(Icons::icon(Icons::Kind::Ok));
    Btn_Cancel = addButton("Btn_Cancel", left + buttonWidth + 8, top);
    Btn_Cancel->setIcon(Icons::icon(Icons::Kind::Cancel));
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);
}

QLabel *TFParGen::addLabel(QWidget *group, const char *name, int row)
{
    auto *label = new QLabel(group);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(labelLeft, rowTop(row), controlLeft - labelLeft - 4, controlHeight);
    return label;
}

QComboBox *TFParGen::addList(QWidget *group, const char *name, int row, const QStringList &items)
{
    auto *list = new QComboBox(group);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setGeometry(controlLeft, rowTop(row), controlWidth, controlHeight);
    // Connected after the items are added, because the first item put into an empty combo box
    // becomes current and would already call On_Change().
    connect(list, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
    return list;
}

QLineEdit *TFParGen::addEdit(QWidget *group, const char *name, int row)
{
    auto *edit = new QLineEdit(group);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(controlLeft, rowTop(row), controlWidth, controlHeight);
    connect(edit, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    return edit;
}

QPushButton *TFParGen::addButton(const char *name, int left, int top)
{
    auto *button = new PictureButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    // Enter in an edit field must not save and close the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void TFParGen::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    setWindowTitle(language[400]);
    L_SW_Desc->setText(language[401]);
    Btn_OK->setText(language[402]);
    Btn_OK->setToolTip(language[444]);
    Btn_Cancel->setText(language[403]);
    Btn_Cancel->setToolTip(language[445]);
    GB_CAN->setTitle(language[404]);
    GB_Modbus_Master->setTitle(language[413]);
    // The parity values in the user's language; the file keeps their index.
    for (int parity = 0; parity < CB_Par_Modbus_Master->count(); ++parity)
        CB_Par_Modbus_Master->setItemText(parity, language[753 + parity]);

    const auto set = [&](QLabel *label, int caption, QWidget *control, int hint) {
        label->setText(language[caption]);
        control->setToolTip(language[hint]);
    };
    set(L_CAN_Baud, 405, CB_CAN_Baud, 430);
    CB_En_HeartBeat->setText(language[407]);
    CB_En_HeartBeat->setToolTip(language[432]);
    set(L_CAN_HB_Time, 408, E_CAN_HB_Time, 433);
    set(L_CAN_HB_Cob, 409, E_CAN_HB_Cob, 434);
    set(L_CAN_HB_Type, 410, CB_CAN_HB_Type, 435);
    set(L_CAN_HB_NByte, 411, E_CAN_HB_NByte, 436);
    set(L_CAN_HB_Data, 412, E_CAN_HB_Data, 437);
    set(L_ModMaster_Serial, 414, CB_Serial_Modbus_Master, 438);
    set(L_ModMaster_Baud, 415, CB_Baud_Modbus_Master, 439);
    set(L_ModMaster_Par, 416, CB_Par_Modbus_Master, 440);
    set(L_ModMaster_TO, 417, E_TO_Modbus_Master, 441);
    set(L_ModMaster_CD, 418, E_CD_Modbus_Master, 442);
}

// Takes the controls as they stand, without any check. Lists give their position, which matches
// the file as long as both use the same ParGenData item lists.
ParGenData TFParGen::values() const
{
    ParGenData d;
    d.CAN_Baud = CB_CAN_Baud->currentIndex();
    d.CAN_EN_HB = CB_En_HeartBeat->isChecked();
    d.CAN_COB_Time = E_CAN_HB_Time->text();
    d.CAN_COB_HB = E_CAN_HB_Cob->text();
    d.CAN_COB_Type_HB = CB_CAN_HB_Type->currentIndex();
    d.CAN_NB_HB = E_CAN_HB_NByte->text();
    d.CAN_Data_HB = E_CAN_HB_Data->text();
    d.ModbusM_Serial = CB_Serial_Modbus_Master->currentIndex();
    d.ModbusM_Baudrate = CB_Baud_Modbus_Master->currentIndex();
    d.ModbusM_Parity = CB_Par_Modbus_Master->currentIndex();
    d.ModbusM_Time_Out = E_TO_Modbus_Master->text();
    d.ModbusM_Delay_Cyclic = E_CD_Modbus_Master->text();
    return d;
}

// Each control whose value really changes emits its signal, so On_Change() or On_Click() runs in
// between with a half-filled form and sets Is_Change. A caller that only loads must clear the flag
// afterwards, as FormShow() does.
void TFParGen::setValues(const ParGenData &d)
{
    CB_CAN_Baud->setCurrentIndex(d.CAN_Baud);
    CB_En_HeartBeat->setChecked(d.CAN_EN_HB);
    E_CAN_HB_Time->setText(d.CAN_COB_Time);
    E_CAN_HB_Cob->setText(d.CAN_COB_HB);
    CB_CAN_HB_Type->setCurrentIndex(d.CAN_COB_Type_HB);
    E_CAN_HB_NByte->setText(d.CAN_NB_HB);
    E_CAN_HB_Data->setText(d.CAN_Data_HB);
    CB_Serial_Modbus_Master->setCurrentIndex(d.ModbusM_Serial);
    CB_Baud_Modbus_Master->setCurrentIndex(d.ModbusM_Baudrate);
    CB_Par_Modbus_Master->setCurrentIndex(d.ModbusM_Parity);
    E_TO_Modbus_Master->setText(d.ModbusM_Time_Out);
    E_CD_Modbus_Master->setText(d.ModbusM_Delay_Cyclic);
}

void TFParGen::FormShow()
{
    loadedFile = FileStamp::of(state.File_ParGen);
    const ParGenFile::ReadResult result = ParGenFile::read(state.File_ParGen);
    setValues(result.data);
    QWidget *focus = parameterWidget(focusParameter);
    (focus ? focus : CB_CAN_Baud)->setFocus();
    focusParameter.clear();
    Is_Change = false; // loading itself fires the change signals
    marks->reload();
    marks->refresh(values());
    if (!result.error.isEmpty())
        MessageBox::error(this, result.error);
}

QWidget *TFParGen::fieldWidget(ParGenCheck::Field field) const
{
    // The cases are the edit fields that hold free text; lists and the check box have none.
    switch (field) {
    case ParGenCheck::Field::HeartBeatTime:
        return E_CAN_HB_Time;
    case ParGenCheck::Field::HeartBeatCob:
        return E_CAN_HB_Cob;
    case ParGenCheck::Field::HeartBeatBytes:
        return E_CAN_HB_NByte;
    case ParGenCheck::Field::HeartBeatData:
        return E_CAN_HB_Data;
    case ParGenCheck::Field::TimeOut:
        return E_TO_Modbus_Master;
    case ParGenCheck::Field::CyclicDelay:
        return E_CD_Modbus_Master;
    }
    // Controllo_Dati() copes with null: qobject_cast passes it on, and the message then appears
    // without moving the focus.
    return nullptr;
}

bool TFParGen::Controllo_Dati()
{
    const std::optional<ParGenCheck::Failure> failure =
        ParGenCheck::Controllo_Dati(values(), state.Lang_Table);
    if (!failure)
        return true;
    // Focus and selection are set before the modal message, so the user can type over the wrong
    // text as soon as it is closed.
    if (auto *edit = qobject_cast<QLineEdit *>(fieldWidget(failure->field))) {
        edit->setFocus();
        edit->selectAll();
    }
    MessageBox::error(this, failure->message);
    return false;
}

bool TFParGen::Check_Dati_HB(const QString &Date_TXT, int num_byte)
{
    return ParGenCheck::Check_Dati_HB(Date_TXT, num_byte);
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati() ||
        !ChangedFileQuestion::allowsSaving(this, state.File_ParGen, loadedFile, state.Lang_Table))
        return;
    const QString error = ParGenFile::write(state.File_ParGen, values());
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick()
{
    // The question comes only after a change. Typing a value and then restoring it still counts,
    // as the flag is never compared with the loaded data.
    if (Is_Change && !MessageBox::confirm(this, state.Lang_Table[429]))
        return;
    reject();
}

void TFParGen::On_Change()
{
    Is_Change = true;
    // The marks exist only from the last step of the constructor; a signal before that just sets
    // the flag.
    if (marks)
        marks->refresh(values());
}

void TFParGen::On_Click()
{
    Is_Change = true;
    if (marks)
        marks->refresh(values());
}

void TFParGen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would overwrite what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TFParGen::keyPressEvent(QKeyEvent *event)
{
    // Escape works like the Cancel button, so typed changes are not dropped without the question.
    if (event->key() == Qt::Key_Escape) {
        Btn_CancelClick();
        // Without this return QDialog would handle Escape as well and reject the dialog, even
        // after the user answered no to the question.
        return;
    }
    QDialog::keyPressEvent(event);
}
