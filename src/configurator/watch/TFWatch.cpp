#include "TFWatch.h"

#include "CanInterface.h"
#include "CobRequestTable.h"
#include "ConfiguratorState.h"
#include "FileDialog.h"
#include "Icons.h"
#include "LiveWatch.h"
#include "LogWatch.h"
#include "LogWatchRun.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "Theme.h"
#include "TracePane.h"
#include "WatchEventsPane.h"
#include "WatchPicture.h"
#include "WatchReplayPanel.h"
#include "WatchSendPanel.h"
#include "WatchTableModel.h"
#include "WatchTexts.h"
#include "WatchTolerancePanel.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QSize watchButtonSize(120, 28);
constexpr int progressSteps = 1000;

} // namespace

TFWatch::TFWatch(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
{
    setObjectName(QStringLiteral("TFWatch"));
    Theme::apply(this);
    // A small or scaled screen: the window stays on it.
    ScreenFit::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 8);
    buildHeader();
    layout->addWidget(buildControls());

    m_logRun = new LogWatchRun(this);
    connect(m_logRun, &LogWatchRun::finished, this, &TFWatch::Log_Ended);
    m_model = new WatchTableModel(state.Lang_Table, this);
    TV_Watch = new QTableView(this);
    TV_Watch->setObjectName(QStringLiteral("TV_Watch"));
    TV_Watch->setModel(m_model);
    TV_Watch->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Watch->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Watch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Watch->verticalHeader()->hide();
    TV_Watch->verticalHeader()->setDefaultSectionSize(20);
    TV_Watch->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the Italian headers and names, a 29-bit identifier and a time in microseconds.
    const int widths[] = {125, 36, 120, 95, 55, 150, 115, 65, 70, 80, 80};
    for (int column = 0; column < int(std::size(widths)); ++column)
        TV_Watch->setColumnWidth(column, widths[column]);
    connect(TV_Watch, &QTableView::doubleClicked, this, &TFWatch::TV_WatchDblClick);
    connect(TV_Watch->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFWatch::Enable_Buttons);

    I_Watch = new WatchPicture(this);
    P_Events = new WatchEventsPane(state.Lang_Table, this);
    P_Trace = new TracePane(state.Lang_Table, this);
    T_Side = new QTabWidget(this);
    T_Side->setObjectName(QStringLiteral("T_Side"));
    T_Side->addTab(P_Events, QString());
    T_Side->addTab(P_Trace, QString());
    auto *bottom = new QSplitter(Qt::Horizontal, this);
    bottom->addWidget(I_Watch);
    bottom->addWidget(T_Side);
    bottom->setStretchFactor(0, 3);
    bottom->setStretchFactor(1, 2);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(TV_Watch);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setFont(Theme::font(11, true));
    L_Summary->setWordWrap(true);
    layout->addWidget(L_Summary);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setWordWrap(true);
    layout->addWidget(L_Status);
    P_Log = new QProgressBar(this);
    P_Log->setObjectName(QStringLiteral("P_Log"));
    P_Log->setRange(0, progressSteps);
    P_Log->hide();
    layout->addWidget(P_Log);
    layout->addWidget(buildButtons());

    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &TFWatch::Refresh);
    resize(1260, 720);
    Set_Lang();
    Enable_Buttons();
}

TFWatch::~TFWatch()
{
    // The worker writes into members of this window, so it must have ended before they are
    // destroyed. A QThread must not be destroyed while it runs either.
    Stop_Log();
}

void TFWatch::buildHeader()
{
    const Theme::HeaderLabels header = Theme::headerLabels(this, ConfiguratorState::Software_Code);
    L_SW_Desc = header.subject;
    // The cast holds because the constructor installs a QVBoxLayout before it calls this.
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addWidget(header.code);
    box->addWidget(L_SW_Desc);
    box->addSpacing(6);
}

QWidget *TFWatch::buildControls()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 6);
    L_Interface = new QLabel(panel);
    L_Interface->setObjectName(QStringLiteral("L_Interface"));
    CB_Interface = new QComboBox(panel);
    CB_Interface->setObjectName(QStringLiteral("CB_Interface"));
    CB_Interface->setMinimumWidth(200);
    row->addWidget(L_Interface);
    row->addWidget(CB_Interface);
    const auto add = [&](const char *name, Icons::Kind picture, void (TFWatch::*handler)()) {
        auto *button = new PictureButton(Icons::icon(picture), QString(), panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(watchButtonSize);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
        return button;
    };
    Btn_Start = add("Btn_Start", Icons::Kind::Search, &TFWatch::Btn_StartClick);
    Btn_Stop = add("Btn_Stop", Icons::Kind::Cancel, &TFWatch::Btn_StopClick);
    Btn_Record = add("Btn_Record", Icons::Kind::Save, &TFWatch::Btn_RecordClick);
    Btn_OpenLog = add("Btn_OpenLog", Icons::Kind::Open, &TFWatch::Btn_OpenLogClick);
    L_LogInterface = new QLabel(panel);
    CB_LogInterface = new QComboBox(panel);
    CB_LogInterface->setObjectName(QStringLiteral("CB_LogInterface"));
    connect(CB_LogInterface, &QComboBox::activated, this, &TFWatch::CB_LogInterfaceChange);
    L_LogInterface->hide();
    CB_LogInterface->hide();
    row->addWidget(L_LogInterface);
    row->addWidget(CB_LogInterface);
    row->addStretch(1);
    P_Send = new WatchSendPanel(state.Lang_Table, panel);
    connect(P_Send, &WatchSendPanel::sent, this,
            [this] { L_Status->setText(this->state.Lang_Table[WatchTexts::FrameSent]); });
    row->addWidget(P_Send);
    return panel;
}

QWidget *TFWatch::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 0);
    P_Replay = new WatchReplayPanel(state.Lang_Table, panel);
    connect(P_Replay, &WatchReplayPanel::changed, this, &TFWatch::Replay_Changed);
    row->addWidget(P_Replay);
    row->addSpacing(16);
    P_Tolerance = new WatchTolerancePanel(state.Lang_Table, panel);
    row->addWidget(P_Tolerance);
    row->addStretch(1);
    Btn_Close = new PictureButton(Icons::icon(Icons::Kind::Close), QString(), panel);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setFixedSize(watchButtonSize);
    Btn_Close->setAutoDefault(false);
    connect(Btn_Close, &QPushButton::clicked, this, &TFWatch::reject);
    row->addWidget(Btn_Close);
    return panel;
}

void TFWatch::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    setWindowTitle(language[WatchTexts::Caption]);
    L_SW_Desc->setText(language[WatchTexts::Description]);
    L_Interface->setText(language[WatchTexts::Interface]);
    Btn_Start->setText(language[WatchTexts::Start]);
    Btn_Start->setToolTip(language[WatchTexts::StartHint]);
    Btn_Stop->setText(language[WatchTexts::Stop]);
    Btn_Record->setText(language[WatchTexts::Record]);
    Btn_Record->setToolTip(language[WatchTexts::RecordHint]);
    Btn_OpenLog->setText(language[WatchTexts::OpenLog]);
    Btn_OpenLog->setToolTip(language[WatchTexts::OpenLogHint]);
    P_Send->Set_Lang();
    Btn_Close->setText(language[WatchTexts::Close]);
    P_Replay->Set_Lang();
    P_Tolerance->Set_Lang();
    L_LogInterface->setText(language[WatchTexts::LogInterface]);
    TV_Watch->setToolTip(language[WatchTexts::DoubleClickHint]);
    I_Watch->setTitles(language[WatchTexts::LoadPicture], language[WatchTexts::PeriodPicture]);
    m_model->languageChanged();
    P_Events->languageChanged(m_model->report());
    P_Trace->languageChanged();
    T_Side->setTabText(0, language[WatchTexts::BusEvents]);
    T_Side->setTabText(1, language[WatchTexts::Trace]);
    show(m_model->report());
}

void TFWatch::Load_Plan()
{
    QString error;
    m_plan = WatchPlan::readFolder(state.Path_Configuration, error);
    P_Trace->setPlan(m_plan);
    L_Status->setText(error);
    Drop_Live();
    show(BusAnalysis(m_plan, state.Lang_Table).report(LiveWatch::nowUs(), false));
    Fill_Interfaces();
    Enable_Buttons();
}

void TFWatch::Show_Watch()
{
    Load_Plan();
    exec();
}

void TFWatch::Fill_Interfaces()
{
    CB_Interface->clear();
    // Each entry carries plugin and name as a list of two; Btn_StartClick() relies on this order.
    for (const CanInterface &interface : CanInterface::available())
        CB_Interface->addItem(interface.label(), QStringList{interface.plugin, interface.name});
    if (CB_Interface->count() == 0)
        L_Status->setText(state.Lang_Table[WatchTexts::NoInterface]);
}

void TFWatch::Enable_Buttons()
{
    const bool running = m_live && m_live->isRunning();
    Btn_Start->setEnabled(!running && !analysing() && CB_Interface->count() > 0);
    CB_Interface->setEnabled(!running && !analysing());
    Btn_Stop->setEnabled(running || analysing() || replaying());
    Btn_Stop->setToolTip(analysing() ? state.Lang_Table[WatchTexts::StopLogHint] : QString());
    Btn_Record->setEnabled(running && !replaying());
    Btn_OpenLog->setEnabled(!running && !analysing());
    CB_LogInterface->setEnabled(!running && !analysing());
    P_Replay->setWatch(running ? m_live.get() : nullptr, state.Path_Configuration, logFilter());
    const int line = TV_Watch->currentIndex().data(WatchTableModel::LineRole).toInt();
    const bool planned = TV_Watch->currentIndex().isValid() && line >= 0 && line < m_plan.frames.size();
    P_Send->setTarget(running ? m_live.get() : nullptr,
                      planned ? std::optional<PlannedFrame>(m_plan.frames.at(line)) : std::nullopt);
}

void TFWatch::Btn_StartClick()
{
    const QStringList chosen = CB_Interface->currentData().toStringList();
    if (chosen.size() != 2)
        return;
    Drop_Live();
    P_Tolerance->applyTo(m_plan);
    m_live = std::make_unique<LiveWatch>(m_plan, state.Lang_Table);
    connect(m_live.get(), &LiveWatch::ended, this, &TFWatch::Watch_Ended);
    connect(m_live.get(), &LiveWatch::recordingStopped, this, &TFWatch::Recording_Stopped);
    L_LogInterface->hide();
    CB_LogInterface->hide();
    const QString error = m_live->start(chosen.at(0), chosen.at(1));
    if (!error.isEmpty()) {
        Drop_Live();
        MessageBox::error(this, state.Lang_Table[WatchTexts::CannotOpen].arg(chosen.at(1), error));
        return;
    }
    L_Status->setText(m_live->bitRateNote());
    m_refresh.start();
    Refresh();
    Enable_Buttons();
}

void TFWatch::Btn_StopClick()
{
    if (analysing()) {
        m_logRun->cancel(); // the worker ends before its next line and Log_Ended shows the rest
        return;
    }
    if (replaying()) {
        // At once: what waits in the device's queue is dropped too.
        P_Replay->stop();
        return;
    }
    if (!m_live)
        return;
    m_refresh.stop();
    m_live->stop();
    Refresh();
    Enable_Buttons();
}

void TFWatch::Btn_RecordClick()
{
    if (!m_live || !m_live->isRunning())
        return;
    // The button is a toggle: during a recording it closes the log, otherwise it asks for a file
    // and begins one. The watch goes on in both cases.
    if (m_live->isRecording()) {
        const QString error = m_live->stopRecording();
        if (!error.isEmpty())
            MessageBox::error(this, error);
        L_Status->clear();
        return;
    }
    const QString path = FileDialog::saveFileName(this, state.Path_Configuration, QStringLiteral("log"),
                                                  state.Lang_Table[WatchTexts::Record], logFilter());
    if (path.isEmpty())
        return;
    const QString error = m_live->startRecording(path);
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return;
    }
    L_Status->setText(state.Lang_Table[WatchTexts::Recording].arg(QDir::toNativeSeparators(path)));
}

void TFWatch::Btn_OpenLogClick()
{
    const QString path = FileDialog::openFileName(this, state.Path_Configuration,
                                                  state.Lang_Table[WatchTexts::OpenLog], logFilter());
    if (path.isEmpty() || analysing())
        return;
    CB_LogInterface->clear();
    L_LogInterface->hide();
    CB_LogInterface->hide();
    Start_Log(path, QString());
}

void TFWatch::CB_LogInterfaceChange()
{
    const QString chosen = CB_LogInterface->currentData().toString();
    if (!analysing() && !m_logPath.isEmpty() && !chosen.isEmpty())
        Start_Log(m_logPath, chosen);
}

void TFWatch::Start_Log(const QString &path, const QString &interfaceName)
{
    Drop_Live();
    m_logPath = path;
    P_Tolerance->applyTo(m_plan);
    m_logRun->start(path, m_plan, state.Lang_Table, interfaceName);
    P_Log->setValue(0);
    P_Log->show();
    L_Status->setText(state.Lang_Table[WatchTexts::ReadingLog].arg(QDir::toNativeSeparators(path)));
    m_refresh.start();
    Enable_Buttons();
}

void TFWatch::Log_Ended(const LogWatch::Result &result)
{
    m_refresh.stop();
    P_Log->hide();
    show(result.report);
    m_logTrace = result.trace;
    P_Trace->refresh(&m_logTrace);
    const QString path = QDir::toNativeSeparators(m_logPath);
    QString status = result.stopped
                         ? state.Lang_Table[WatchTexts::LogStopped].arg(QString::number(result.frames), path)
                         : path;
    if (result.framesLeftOut() > 0)
        status += QStringLiteral(" ") + state.Lang_Table[WatchTexts::OtherInterfaces].arg(
                                            result.otherInterfaces().join(QStringLiteral(", ")),
                                            QString::number(result.framesLeftOut()), result.interfaceName);
    L_Status->setText(status);
    Show_Log_Interfaces(result);
    Enable_Buttons();
    if (!result.error.isEmpty()) {
        MessageBox::error(this, result.error);
    } else if (result.report.readErrorCount > 0) {
        MessageBox::information(
            this, state.Lang_Table[WatchTexts::LogErrors].arg(QString::number(result.report.readErrorCount),
                                                              result.report.readErrors.first()));
    }
}

// The interfaces a log holds, to choose which one the table shows; frames of two are never merged.
void TFWatch::Show_Log_Interfaces(const LogWatch::Result &result)
{
    CB_LogInterface->clear();
    for (const LogWatch::InterfaceFrames &entry : result.interfaces)
        CB_LogInterface->addItem(QStringLiteral("%1 (%2)").arg(entry.name).arg(entry.frames), entry.name);
    CB_LogInterface->setCurrentIndex(CB_LogInterface->findData(result.interfaceName));
    const bool several = result.interfaces.size() > 1;
    L_LogInterface->setVisible(several);
    CB_LogInterface->setVisible(several);
}

void TFWatch::Recording_Stopped(const QString &reason)
{
    const QString text = state.Lang_Table[WatchTexts::RecordStopped].arg(reason);
    L_Status->setText(text);
    Enable_Buttons();
    MessageBox::error(this, text);
}

bool TFWatch::analysing() const
{
    return m_logRun->isRunning();
}

void TFWatch::Stop_Log()
{
    m_logRun->abort();
    P_Log->hide();
}

QString TFWatch::logFilter() const
{
    return state.Lang_Table[WatchTexts::LogFiles] + QStringLiteral(" (*.log)");
}

void TFWatch::TV_WatchDblClick(const QModelIndex &index)
{
    const int line = index.data(WatchTableModel::LineRole).toInt();
    // Rows that stand for no planned frame have no editor to open.
    if (line < 0 || line >= m_plan.frames.size())
        return;
    const PlannedFrame &plan = m_plan.frames.at(line);
    Finding place;
    // The heartbeat has no table row, so its place is a named parameter; the other two sources are
    // found by their row and the identifier column.
    if (plan.source == PlannedFrame::Source::Heartbeat) {
        place.file = Finding::File::ParGen;
        place.parameter = QStringLiteral("CAN_COB_HB");
    } else {
        place.file = plan.source == PlannedFrame::Source::Request ? Finding::File::CobRequest
                                                                  : Finding::File::CobSetting;
        place.row = plan.row;
        place.column = CobRequestTable::Cob;
    }
    emit Open_Finding(place);
}

void TFWatch::Refresh()
{
    if (analysing()) {
        P_Log->setValue(int(m_logRun->progress() * progressSteps));
        return;
    }
    if (m_live)
        show(m_live->report());
    P_Trace->refresh(m_live ? &m_live->trace() : &m_logTrace);
    if (replaying())
        L_Status->setText(P_Replay->progressText());
}

void TFWatch::show(const WatchReport &report)
{
    m_model->setReport(report);
    I_Watch->setReport(report);
    P_Events->setReport(report);
    L_Summary->setText(report.summary(state.Lang_Table));
}

void TFWatch::Watch_Ended(const QString &reason)
{
    m_refresh.stop();
    // The ended watch is kept, and this shows its final report with the reason among its events.
    // The status text is set last so that it stays visible.
    Refresh();
    Enable_Buttons();
    L_Status->setText(state.Lang_Table[WatchTexts::WatchEnded].arg(reason));
}

void TFWatch::reject()
{
    P_Replay->stop();
    m_refresh.stop();
    Stop_Log();
    if (m_live)
        m_live->stop();
    Enable_Buttons();
    QDialog::reject();
}

bool TFWatch::replaying() const
{
    return P_Replay->replaying();
}

void TFWatch::Replay_Changed()
{
    L_Status->setText(P_Replay->progressText());
    Enable_Buttons();
}

// The trace and the replay use the live watch: they let go of it before it goes.
void TFWatch::Drop_Live()
{
    P_Trace->refresh(nullptr);
    m_logTrace.clear();
    P_Replay->setWatch(nullptr, state.Path_Configuration, logFilter());
    P_Send->setTarget(nullptr, std::nullopt);
    m_live.reset();
}
