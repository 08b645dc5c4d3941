#include "TFTrial.h"

#include "ConfiguratorState.h"
#include "CyclePicture.h"
#include "Icons.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "SerialPortList.h"
#include "SlaveScanDialog.h"
#include "Theme.h"
#include "TrafficPane.h"
#include "TrialLinePanel.h"
#include "TrialResultsSave.h"
#include "TrialSummary.h"
#include "TrialTableModel.h"
#include "TrialTexts.h"
#include "TypedRequestDialog.h"
#include "WriteValues.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QSize buttonSize(150, 28);

// Returns the control with its own type, so that creating, naming and assigning fit in one
// expression. The object name lets findChild reach the widget.
template <typename Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

TFTrial::TFTrial(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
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

    P_Line = new TrialLinePanel(state.Lang_Table, this);
    connect(P_Line, &TrialLinePanel::wordOrderChosen, this, [this](FloatWords::Order order) {
        const int row = TV_Rows->currentIndex().row();
        m_trial.setWordOrder(row, order);
        model->rowUpdated(row);
    });
    layout->addWidget(P_Line);

    model = new TrialTableModel(m_trial, state.Lang_Table, this);
    TV_Rows = named(new QTableView(this), "TV_Rows");
    TV_Rows->setModel(model);
    TV_Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Rows->verticalHeader()->hide();
    TV_Rows->horizontalHeader()->setStretchLastSection(true);
    TV_Rows->setAlternatingRowColors(true);
    const int widths[] = {120, 200, 170, 215};
    for (int column = 0; column < int(std::size(widths)); ++column)
        TV_Rows->setColumnWidth(column, widths[column]);
    connect(TV_Rows, &QTableView::doubleClicked, this, &TFTrial::TV_RowsDblClick);
    connect(TV_Rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { refreshState(); });
    P_Traffic = new TrafficPane(state.Lang_Table, this);
    P_Traffic->follow(m_trial.traffic());
    auto *split = named(new QSplitter(Qt::Vertical, this), "S_Table_Traffic");
    split->addWidget(TV_Rows);
    split->addWidget(P_Traffic);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    L_Summary = named(new QLabel(this), "L_Summary");
    L_Summary->setFont(Theme::font(11, true));
    L_Summary->setWordWrap(true);
    layout->addWidget(L_Summary);
    I_Cycle = new CyclePicture(state.Lang_Table, this);
    layout->addWidget(I_Cycle);
    layout->addWidget(buildTools());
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
    resize(1280, 760);
    Set_Lang();
    refreshState();
}

QWidget *TFTrial::buildTools()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    L_Hint = named(new QLabel(panel), "L_Hint");
    L_Hint->setWordWrap(true);
    row->addWidget(L_Hint, 1);
    const auto add = [&](const char *name, Icons::Kind picture) {
        auto *button = named(new PictureButton(Icons::icon(picture), QString(), panel), name);
        button->setMinimumSize(buttonSize);
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    Btn_Find_Slaves = add("Btn_Find_Slaves", Icons::Kind::Search);
    Btn_Send_Request = add("Btn_Send_Request", Icons::Kind::Request);
    Btn_Save_Results = add("Btn_Save_Results", Icons::Kind::Save);
    connect(Btn_Find_Slaves, &QPushButton::clicked, this, [this] {
        SlaveScanDialog dialog(state.Lang_Table, this);
        dialog.setLine(P_Line->port(), P_Line->line(), &m_trial.traffic());
        dialog.exec();
    });
    connect(Btn_Send_Request, &QPushButton::clicked, this, [this] {
        TypedRequestDialog dialog(state.Lang_Table, this);
        dialog.setLine(P_Line->port(), P_Line->line(), &m_trial.traffic());
        dialog.exec();
    });
    connect(Btn_Save_Results, &QPushButton::clicked, this, [this] {
        TrialResultsSave::ask(this, m_trial, *model, state.Lang_Table, state.Path_Configuration);
    });
    return panel;
}

QWidget *TFTrial::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 0);
    const auto add = [&](const char *name, Icons::Kind picture) {
        return PictureButton::inRow(row, panel, name, Icons::icon(picture), buttonSize);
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
    // Deleting a child also takes it off its parent's list, so the base class does not delete it a
    // second time.
    delete model;
}

void TFTrial::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    setWindowTitle(language[TrialTexts::Caption]);
    L_SW_Desc->setText(language[TrialTexts::Description]);
    P_Line->Set_Lang();
    Btn_Try_Once->setText(language[TrialTexts::TryOnce]);
    Btn_Try_Cyclic->setText(language[TrialTexts::TryCyclic]);
    L_Seconds->setText(language[TrialTexts::Seconds]);
    Btn_Stop->setText(language[TrialTexts::Stop]);
    Btn_Write->setText(language[TrialTexts::Write]);
    Btn_Write->setHint(language[TrialTexts::WriteHint]);
    Btn_Close->setText(language[TrialTexts::Close]);
    L_Hint->setText(language[TrialTexts::DoubleClickHint]);
    Btn_Find_Slaves->setText(language[TrialTexts::FindSlaves]);
    Btn_Send_Request->setText(language[TrialTexts::SendRequest]);
    Btn_Save_Results->setText(language[TrialTexts::SaveResults]);
    Btn_Save_Results->setHint(language[TrialTexts::SaveHint]);
    P_Traffic->Set_Lang();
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

void TFTrial::Load()
{
    m_trial.stop();
    m_editedPlan.reset();
    m_trial.setPlan(TrialPlan::fromFolder(state.Path_Configuration, state.Lang_Table));
    P_Line->showLine(m_trial.plan().line);
    model->reset();
    I_Cycle->setBars({}, CycleBars::estimated(m_trial));
    refreshSummary();
    refreshState();
}

void TFTrial::setPortLister(PortLister lister)
{
    P_Line->setPortLister(std::move(lister));
}

void TFTrial::Show_Trial()
{
    P_Line->Fill_Ports();
    Load();
    exec();
}

// Common end of the three ways to start. Only a port that did not open gets a message box; the
// table, summary and buttons are refreshed whether the start succeeded or not.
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
    takeEditedPlan();
    m_trial.setLine(P_Line->line());
    // The picture of an earlier cyclic trial is not this trial's.
    I_Cycle->setBars({}, CycleBars::estimated(m_trial));
    started(m_trial.startOnce(P_Line->port()));
}

void TFTrial::Btn_Try_CyclicClick()
{
    takeEditedPlan();
    m_trial.setLine(P_Line->line());
    started(m_trial.startCyclic(P_Line->port(), E_Seconds->value() * 1000));
}

void TFTrial::Btn_WriteClick()
{
    const int index = TV_Rows->currentIndex().row();
    if (index < 0 || index >= m_trial.plan().rows.size() || !m_trial.plan().rows.at(index).isWrite())
        return;
    const TrialRow &row = m_trial.plan().rows.at(index);
    QList<quint16> values;
    if (!WriteValues::parse(row, E_Write_Value->text(), values, WriteValues::Negatives::Refused).isEmpty()) {
        MessageBox::error(this, row.count == 1 ? state.Lang_Table[TrialTexts::WriteBadOneValue]
                                               : state.Lang_Table[TrialTexts::WriteBadValue].arg(row.count));
        return;
    }
    // The one question before anything is written: which values, which slave, which address.
    const QString question = state.Lang_Table[TrialTexts::WriteConfirm]
                                 .arg(WriteValues::text(values))
                                 .arg(row.slave)
                                 .arg(row.address);
    if (!MessageBox::confirm(this, question))
        return;
    m_trial.setLine(P_Line->line());
    started(m_trial.startWrite(P_Line->port(), index, values));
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
    // The port is the trial's while it runs.
    Btn_Find_Slaves->setEnabled(!running);
    Btn_Send_Request->setEnabled(!running);
    Btn_Save_Results->setEnabled(!running && m_trial.end() != BusTrial::End::None);
    const bool floats =
        index >= 0 && index < m_trial.plan().rows.size() && m_trial.plan().rows.at(index).floatToInt;
    P_Line->showWordOrder(floats, floats ? m_trial.plan().rows.at(index).wordOrder
                                         : FloatWords::Order::HighWordFirst);
    Btn_Stop->setEnabled(running);
    // After an edit the table shows the configuration before it: its rows are not written.
    Btn_Write->setEnabled(!running && writable && !m_editedPlan);
    E_Write_Value->setEnabled(!running && writable && !m_editedPlan);
    L_Write->setText(!writable ? QString()
                     : m_trial.plan().rows.at(index).count == 1
                         ? state.Lang_Table[TrialTexts::WriteOneValue].arg(m_trial.plan().rows.at(index).row)
                         : state.Lang_Table[TrialTexts::WriteValue]
                               .arg(m_trial.plan().rows.at(index).row)
                               .arg(m_trial.plan().rows.at(index).count));
}

void TFTrial::refreshSummary()
{
    const bool idle = !m_trial.isRunning() && m_trial.end() == BusTrial::End::None;
    QString summary =
        idle ? QString()
             : (m_trial.isRunning() ? state.Lang_Table[TrialTexts::Running] + QLatin1Char(' ') : QString()) +
                   TrialSummary::text(m_trial, state.Lang_Table);
    if (m_editedPlan)
        summary = state.Lang_Table[TrialTexts::OldConfiguration] +
                  (summary.isEmpty() ? QString() : QStringLiteral("; ")) + summary;
    L_Summary->setText(summary);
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
    // The editor may have changed the configuration: the results and the line typed here stay,
    // marked as taken with the configuration before, until the next trial.
    TrialPlan now = TrialPlan::fromFolder(state.Path_Configuration, state.Lang_Table);
    if (now.sameAs(m_editedPlan ? *m_editedPlan : m_trial.plan()))
        return;
    m_editedPlan = std::move(now);
    refreshSummary();
    refreshState();
}

void TFTrial::takeEditedPlan()
{
    if (!m_editedPlan)
        return;
    m_trial.setPlan(*m_editedPlan);
    m_editedPlan.reset();
    model->reset();
    I_Cycle->setBars({}, CycleBars::estimated(m_trial));
}

void TFTrial::reject()
{
    // The Close button, the Escape key and the title bar all come through here, so each of them
    // stops the trial before the dialog closes.
    m_trial.stop();
    QDialog::reject();
}
