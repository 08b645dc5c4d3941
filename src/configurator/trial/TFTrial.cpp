#include "TFTrial.h"

#include "ConfiguratorState.h"
#include "CyclePicture.h"
#include "Icons.h"
#include "MessageBox.h"
#include "ParGenData.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "SerialPortList.h"
#include "Theme.h"
#include "TrialSummary.h"
#include "TrialTableModel.h"
#include "TrialTexts.h"
#include "WriteValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QSize buttonSize(150, 28);

template <typename Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QSpinBox *milliseconds(QWidget *parent, const char *name, int high)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(0, high);
    return box;
}

} // namespace

TFTrial::TFTrial(ConfiguratorState &state, QWidget *parent)
    : QDialog(parent), state(state), portLister(&SerialPortList::systemPorts)
{
    setObjectName(QStringLiteral("TFTrial"));
    Theme::apply(this);
    // A small or scaled screen: the window stays on it.
    ScreenFit::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 8);
    const Theme::HeaderLabels header = Theme::headerLabels(this, ConfiguratorState::Software_Code);
    L_SW_Desc = header.subject;
    layout->addWidget(header.code);
    layout->addWidget(L_SW_Desc);

    auto *linePanel = new QWidget(this);
    buildLine(linePanel);
    layout->addWidget(linePanel);

    model = new TrialTableModel(m_trial, state.Lang_Table, this);
    TV_Rows = named(new QTableView(this), "TV_Rows");
    TV_Rows->setModel(model);
    TV_Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Rows->verticalHeader()->hide();
    TV_Rows->horizontalHeader()->setStretchLastSection(true);
    TV_Rows->setAlternatingRowColors(true);
    const int widths[] = {105, 215, 170, 205};
    for (int column = 0; column < int(std::size(widths)); ++column)
        TV_Rows->setColumnWidth(column, widths[column]);
    connect(TV_Rows, &QTableView::doubleClicked, this, &TFTrial::TV_RowsDblClick);
    connect(TV_Rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { refreshState(); });
    layout->addWidget(TV_Rows, 1);

    L_Summary = named(new QLabel(this), "L_Summary");
    L_Summary->setFont(Theme::font(11, true));
    L_Summary->setWordWrap(true);
    layout->addWidget(L_Summary);
    I_Cycle = new CyclePicture(state.Lang_Table, this);
    layout->addWidget(I_Cycle);
    L_Hint = named(new QLabel(this), "L_Hint");
    layout->addWidget(L_Hint);
    layout->addWidget(buildButtons());

    connect(&m_trial, &BusTrial::rowUpdated, this, [this](int row) {
        model->rowUpdated(row);
        refreshSummary();
    });
    connect(&m_trial, &BusTrial::finished, this, [this] {
        refreshSummary();
        refreshState();
        fitColumns();
    });
    resize(1180, 700);
    Set_Lang();
    refreshState();
}

void TFTrial::buildLine(QWidget *panel)
{
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 6, 0, 6);
    const auto labelled = [&](QLabel *&label, const char *name, QWidget *control, int column) {
        label = named(new QLabel(panel), name);
        grid->addWidget(label, 0, column);
        grid->addWidget(control, 1, column);
    };
    CB_COM_Port = named(new QComboBox(panel), "CB_COM_Port");
    CB_COM_Port->setEditable(true); // a port the list does not know can be typed
    CB_COM_Port->setMinimumWidth(190);
    labelled(L_COM_Port, "L_COM_Port", CB_COM_Port, 0);
    auto *Btn_COM_List =
        named(new PictureButton(Icons::icon(Icons::Kind::Refresh), QString(), panel), "Btn_COM_List");
    Btn_COM_List->setPictureOnly(true);
    Btn_COM_List->setAutoDefault(false);
    Btn_COM_List->setFixedSize(28, 28);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFTrial::Fill_Ports);
    grid->addWidget(Btn_COM_List, 1, 1);
    CB_Baud = named(new QComboBox(panel), "CB_Baud");
    CB_Baud->addItems(ParGenData::baudItems());
    labelled(L_Baud, "L_Baud", CB_Baud, 2);
    CB_Parity = named(new QComboBox(panel), "CB_Parity");
    CB_Parity->addItems(ParGenData::parityItems());
    labelled(L_Parity, "L_Parity", CB_Parity, 3);
    CB_One_Stop = named(new QCheckBox(panel), "CB_One_Stop");
    grid->addWidget(CB_One_Stop, 1, 4);
    E_TimeOut = milliseconds(panel, "E_TimeOut", 65535);
    E_TimeOut->setMinimum(1);
    labelled(L_TimeOut, "L_TimeOut", E_TimeOut, 5);
    E_Delay = milliseconds(panel, "E_Delay", 65535);
    labelled(L_Delay, "L_Delay", E_Delay, 6);
    CB_Word_Order = named(new QComboBox(panel), "CB_Word_Order");
    labelled(L_Word_Order, "L_Word_Order", CB_Word_Order, 7);
    connect(CB_Word_Order, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        model->setWordOrder(index == 1 ? FloatWords::Order::LowWordFirst : FloatWords::Order::HighWordFirst);
    });
    grid->setColumnStretch(8, 1);
}

QWidget *TFTrial::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 0);
    const auto add = [&](const char *name, Icons::Kind picture) {
        auto *button = named(new PictureButton(Icons::icon(picture), QString(), panel), name);
        button->setFixedSize(buttonSize);
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    Btn_Try_Once = add("Btn_Try_Once", Icons::Kind::Search);
    Btn_Try_Cyclic = add("Btn_Try_Cyclic", Icons::Kind::Refresh);
    E_Seconds = named(new QSpinBox(panel), "E_Seconds");
    E_Seconds->setRange(1, 3600);
    E_Seconds->setValue(10);
    row->addWidget(E_Seconds);
    L_Seconds = named(new QLabel(panel), "L_Seconds");
    row->addWidget(L_Seconds);
    Btn_Stop = add("Btn_Stop", Icons::Kind::Cancel);
    row->addSpacing(16);
    L_Write = named(new QLabel(panel), "L_Write");
    L_Write->setWordWrap(true);
    row->addWidget(L_Write, 1);
    E_Write_Value = named(new QLineEdit(panel), "E_Write_Value");
    E_Write_Value->setMaximumWidth(160);
    row->addWidget(E_Write_Value);
    Btn_Write = add("Btn_Write", Icons::Kind::Setting);
    Btn_Close = add("Btn_Close", Icons::Kind::Close);
    connect(Btn_Try_Once, &QPushButton::clicked, this, &TFTrial::Btn_Try_OnceClick);
    connect(Btn_Try_Cyclic, &QPushButton::clicked, this, &TFTrial::Btn_Try_CyclicClick);
    connect(Btn_Stop, &QPushButton::clicked, &m_trial, &BusTrial::stop);
    connect(Btn_Write, &QPushButton::clicked, this, &TFTrial::Btn_WriteClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TFTrial::reject);
    return panel;
}

// The table's model reads the trial, a member that dies before the window's children: the model
// goes first, so the view never asks a trial that is being destroyed.
TFTrial::~TFTrial()
{
    delete model;
}

void TFTrial::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    setWindowTitle(language[TrialTexts::Caption]);
    L_SW_Desc->setText(language[TrialTexts::Description]);
    L_COM_Port->setText(language[TrialTexts::Port]);
    L_Baud->setText(language[TrialTexts::Baud]);
    L_Parity->setText(language[TrialTexts::Parity]);
    CB_One_Stop->setText(language[TrialTexts::OneStopBit]);
    L_TimeOut->setText(language[TrialTexts::TimeOut]);
    L_Delay->setText(language[TrialTexts::Delay]);
    L_Word_Order->setText(language[TrialTexts::WordOrder]);
    const int order = qMax(0, CB_Word_Order->currentIndex());
    CB_Word_Order->blockSignals(true);
    CB_Word_Order->clear();
    CB_Word_Order->addItems({language[TrialTexts::WordOrder + 1], language[TrialTexts::WordOrder + 2]});
    CB_Word_Order->setCurrentIndex(order);
    CB_Word_Order->blockSignals(false);
    Btn_Try_Once->setText(language[TrialTexts::TryOnce]);
    Btn_Try_Cyclic->setText(language[TrialTexts::TryCyclic]);
    L_Seconds->setText(language[TrialTexts::Seconds]);
    Btn_Stop->setText(language[TrialTexts::Stop]);
    Btn_Write->setText(language[TrialTexts::Write]);
    Btn_Write->setHint(language[TrialTexts::WriteHint]);
    Btn_Close->setText(language[TrialTexts::Close]);
    L_Hint->setText(language[TrialTexts::DoubleClickHint]);
    model->reset();
    refreshSummary();
    refreshState();
    fitColumns();
}

void TFTrial::fitColumns()
{
    // The short columns take the width their title or their texts need, in any language.
    for (const int column : {TrialTableModel::Time, TrialTableModel::Counts, TrialTableModel::Period,
                             TrialTableModel::CyclicTime})
        TV_Rows->resizeColumnToContents(column);
}

void TFTrial::setPortLister(PortLister lister)
{
    portLister = std::move(lister);
    Fill_Ports();
}

void TFTrial::Fill_Ports()
{
    const QString typed = CB_COM_Port->currentText();
    CB_COM_Port->clear();
    for (const SerialPortEntry &entry : SerialPortList::Enum_COM_Ports(portLister))
        CB_COM_Port->addItem(entry.portName, entry.systemLocation);
    if (CB_COM_Port->count() == 0)
        CB_COM_Port->setPlaceholderText(state.Lang_Table[TrialTexts::NoPort]);
    const int kept = CB_COM_Port->findText(typed);
    if (kept >= 0)
        CB_COM_Port->setCurrentIndex(kept);
    else if (!typed.isEmpty())
        CB_COM_Port->setEditText(typed);
}

QString TFTrial::port() const
{
    // A listed port opens by its device; a typed one as it is written.
    const int index = CB_COM_Port->findText(CB_COM_Port->currentText());
    return index >= 0 ? CB_COM_Port->itemData(index).toString() : CB_COM_Port->currentText().trimmed();
}

void TFTrial::Load()
{
    m_trial.stop();
    m_trial.setPlan(TrialPlan::fromFolder(state.Path_Configuration, state.Lang_Table));
    showLine(m_trial.plan().line);
    model->reset();
    I_Cycle->setBars({}, CycleBars::estimated(m_trial));
    refreshSummary();
    refreshState();
}

void TFTrial::Show_Trial()
{
    Fill_Ports();
    Load();
    exec();
}

void TFTrial::showLine(const TrialLine &line)
{
    CB_Baud->setCurrentIndex(qMax(0, ParGenData::baudItems().indexOf(QString::number(line.baud))));
    CB_Parity->setCurrentIndex(TrialLine::parityIndex(line.parity));
    CB_One_Stop->setChecked(line.oneStopBit);
    E_TimeOut->setValue(line.timeoutMs);
    E_Delay->setValue(line.delayMs);
}

TrialLine TFTrial::lineFromControls() const
{
    TrialLine line;
    line.baud = CB_Baud->currentText().toInt();
    line.parity = TrialLine::parityFromIndex(CB_Parity->currentIndex());
    line.oneStopBit = CB_One_Stop->isChecked();
    line.timeoutMs = E_TimeOut->value();
    line.delayMs = E_Delay->value();
    return line;
}

void TFTrial::started(bool ok)
{
    if (!ok && m_trial.end() == BusTrial::End::PortNotOpened)
        MessageBox::error(this, m_trial.endText());
    model->reset();
    refreshSummary();
    refreshState();
}

void TFTrial::Btn_Try_OnceClick()
{
    m_trial.setLine(lineFromControls());
    started(m_trial.startOnce(port()));
}

void TFTrial::Btn_Try_CyclicClick()
{
    m_trial.setLine(lineFromControls());
    started(m_trial.startCyclic(port(), E_Seconds->value() * 1000));
}

void TFTrial::Btn_WriteClick()
{
    const int index = TV_Rows->currentIndex().row();
    if (index < 0 || index >= m_trial.plan().rows.size() || !m_trial.plan().rows.at(index).isWrite())
        return;
    const TrialRow &row = m_trial.plan().rows.at(index);
    QList<quint16> values;
    if (!WriteValues::parse(row, E_Write_Value->text(), values).isEmpty()) {
        MessageBox::error(this, state.Lang_Table[TrialTexts::WriteBadValue].arg(row.count));
        return;
    }
    // The one question before anything is written: which values, which slave, which address.
    const QString question = state.Lang_Table[TrialTexts::WriteConfirm]
                                 .arg(WriteValues::text(values))
                                 .arg(row.slave)
                                 .arg(row.address);
    if (!MessageBox::confirm(this, question))
        return;
    m_trial.setLine(lineFromControls());
    started(m_trial.startWrite(port(), index, values));
}

void TFTrial::refreshState()
{
    const bool running = m_trial.isRunning();
    const int index = TV_Rows->currentIndex().row();
    const bool writable = index >= 0 && index < m_trial.plan().rows.size() &&
                          m_trial.plan().rows.at(index).isWrite() &&
                          !m_trial.plan().rows.at(index).isSkipped();
    Btn_Try_Once->setEnabled(!running);
    Btn_Try_Cyclic->setEnabled(!running);
    Btn_Stop->setEnabled(running);
    Btn_Write->setEnabled(!running && writable);
    E_Write_Value->setEnabled(!running && writable);
    L_Write->setText(writable ? state.Lang_Table[TrialTexts::WriteValue]
                                    .arg(m_trial.plan().rows.at(index).row)
                                    .arg(m_trial.plan().rows.at(index).count)
                              : QString());
}

void TFTrial::refreshSummary()
{
    const bool idle = !m_trial.isRunning() && m_trial.end() == BusTrial::End::None;
    L_Summary->setText(
        idle ? QString()
             : (m_trial.isRunning() ? state.Lang_Table[TrialTexts::Running] + QLatin1Char(' ') : QString()) +
                   TrialSummary::text(m_trial, state.Lang_Table));
    if (m_trial.mode() == BusTrial::Mode::Cyclic)
        I_Cycle->setBars(CycleBars::measured(m_trial), CycleBars::estimated(m_trial));
}

void TFTrial::TV_RowsDblClick(const QModelIndex &index)
{
    if (!index.isValid() || m_trial.isRunning())
        return;
    const TrialRow &row = m_trial.plan().rows.at(index.row());
    Finding place;
    place.file = row.table;
    place.row = row.row;
    place.column = 1;
    emit Open_Finding(place);
    // The editor may have changed the configuration.
    Load();
}

void TFTrial::reject()
{
    m_trial.stop();
    QDialog::reject();
}
