#include "TFWatch.h"

#include "CanInterface.h"
#include "CobRequestTable.h"
#include "ConfiguratorState.h"
#include "FileDialog.h"
#include "Icons.h"
#include "LiveWatch.h"
#include "LogWatch.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "Theme.h"
#include "WatchPicture.h"
#include "WatchTableModel.h"
#include "WatchTexts.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr QSize watchButtonSize(120, 28);
constexpr int maxSendBytes = 8;
constexpr int progressSteps = 1000;

// "01 02 A0": 0 to 8 hexadecimal bytes separated by blanks.
std::optional<QByteArray> sendBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = token.toUInt(&ok, 16);
        if (!ok || value > 0xFF || token.size() > 2 || bytes.size() == maxSendBytes)
            return std::nullopt;
        bytes.append(char(value));
    }
    return bytes;
}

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
    const int widths[] = {90, 36, 110, 90, 60, 150, 90, 60, 70, 70, 70};
    for (int column = 0; column < int(std::size(widths)); ++column)
        TV_Watch->setColumnWidth(column, widths[column]);
    connect(TV_Watch, &QTableView::doubleClicked, this, &TFWatch::TV_WatchDblClick);
    connect(TV_Watch->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFWatch::Enable_Buttons);

    I_Watch = new WatchPicture(this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(TV_Watch);
    splitter->addWidget(I_Watch);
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
    resize(1060, 680);
    Set_Lang();
    Enable_Buttons();
}

TFWatch::~TFWatch()
{
    Stop_Log();
}

void TFWatch::buildHeader()
{
    const Theme::HeaderLabels header = Theme::headerLabels(this, ConfiguratorState::Software_Code);
    L_SW_Desc = header.subject;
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
    row->addStretch(1);
    E_Send_Data = new QLineEdit(panel);
    E_Send_Data->setObjectName(QStringLiteral("E_Send_Data"));
    E_Send_Data->setMaximumWidth(190);
    row->addWidget(E_Send_Data);
    Btn_Send = add("Btn_Send", Icons::Kind::Setting, &TFWatch::Btn_SendClick);
    return panel;
}

QWidget *TFWatch::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 0);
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
    Btn_Send->setText(language[WatchTexts::SendFrame]);
    Btn_Send->setToolTip(language[WatchTexts::SendHint]);
    E_Send_Data->setToolTip(language[WatchTexts::SendData]);
    E_Send_Data->setPlaceholderText(QStringLiteral("00 00"));
    Btn_Close->setText(language[WatchTexts::Close]);
    TV_Watch->setToolTip(language[WatchTexts::DoubleClickHint]);
    I_Watch->setTitles(language[WatchTexts::LoadPicture], language[WatchTexts::PeriodPicture]);
    m_model->languageChanged();
    show(m_model->report());
}

void TFWatch::Load_Plan()
{
    QString error;
    m_plan = WatchPlan::readFolder(state.Path_Configuration, error);
    L_Status->setText(error);
    m_live.reset();
    show(BusAnalysis(m_plan).report(LiveWatch::nowUs(), false));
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
    Btn_Stop->setEnabled(running || analysing());
    Btn_Stop->setToolTip(analysing() ? state.Lang_Table[WatchTexts::StopLogHint] : QString());
    Btn_Record->setEnabled(running);
    Btn_OpenLog->setEnabled(!running && !analysing());
    const int line = TV_Watch->currentIndex().data(WatchTableModel::LineRole).toInt();
    const bool setting = TV_Watch->currentIndex().isValid() && line >= 0 && line < m_plan.frames.size() &&
                         m_plan.frames.at(line).source == PlannedFrame::Source::Setting;
    Btn_Send->setEnabled(running && setting);
    E_Send_Data->setEnabled(running && setting);
}

void TFWatch::Btn_StartClick()
{
    const QStringList chosen = CB_Interface->currentData().toStringList();
    if (chosen.size() != 2)
        return;
    m_live = std::make_unique<LiveWatch>(m_plan);
    connect(m_live.get(), &LiveWatch::ended, this, &TFWatch::Watch_Ended);
    const QString error = m_live->start(chosen.at(0), chosen.at(1));
    if (!error.isEmpty()) {
        m_live.reset();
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
        m_logCancel = true; // the worker ends before its next line and Log_Ended shows the rest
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
    m_live.reset();
    m_logPath = path;
    m_logCancel = false;
    m_logBytesRead = 0;
    m_logBytesTotal = 0;
    CandumpReader::Control control;
    control.cancel = &m_logCancel;
    control.progress = [this](qint64 bytesRead, qint64 bytesTotal) {
        m_logBytesRead = bytesRead;
        m_logBytesTotal = bytesTotal;
    };
    m_logThread.reset(QThread::create(
        [this, path, plan = m_plan, control] { m_logResult = LogWatch::analyse(path, plan, control); }));
    connect(m_logThread.get(), &QThread::finished, this, &TFWatch::Log_Ended);
    m_logThread->start();
    P_Log->setValue(0);
    P_Log->show();
    L_Status->setText(state.Lang_Table[WatchTexts::ReadingLog].arg(QDir::toNativeSeparators(path)));
    m_refresh.start();
    Enable_Buttons();
}

void TFWatch::Log_Ended()
{
    if (!m_logThread)
        return; // stopped by closing the window
    m_logThread->wait();
    m_logThread.reset();
    m_refresh.stop();
    P_Log->hide();
    const LogWatch::Result result = std::exchange(m_logResult, {});
    show(result.report);
    const QString path = QDir::toNativeSeparators(m_logPath);
    L_Status->setText(result.stopped
                          ? state.Lang_Table[WatchTexts::LogStopped].arg(QString::number(result.frames), path)
                          : path);
    Enable_Buttons();
    if (!result.error.isEmpty()) {
        MessageBox::error(this, result.error);
    } else if (result.report.readErrorCount > 0) {
        MessageBox::information(
            this, state.Lang_Table[WatchTexts::LogErrors].arg(QString::number(result.report.readErrorCount),
                                                              result.report.readErrors.first()));
    }
}

void TFWatch::Stop_Log()
{
    if (!m_logThread)
        return;
    m_logCancel = true;
    m_logThread->wait();
    m_logThread.reset();
    m_logResult = {};
    P_Log->hide();
}

QString TFWatch::logFilter() const
{
    return state.Lang_Table[WatchTexts::LogFiles] + QStringLiteral(" (*.log)");
}

void TFWatch::Btn_SendClick()
{
    const int line = TV_Watch->currentIndex().data(WatchTableModel::LineRole).toInt();
    if (!m_live || line < 0 || line >= m_plan.frames.size() ||
        m_plan.frames.at(line).source != PlannedFrame::Source::Setting) {
        MessageBox::error(this, state.Lang_Table[WatchTexts::SendSelectRow]);
        return;
    }
    const std::optional<QByteArray> data = sendBytes(E_Send_Data->text());
    if (!data) {
        MessageBox::error(this, state.Lang_Table[WatchTexts::SendDataWrong]);
        return;
    }
    const PlannedFrame &plan = m_plan.frames.at(line);
    const QString question = state.Lang_Table[WatchTexts::SendQuestion].arg(
        plan.cobText(), QString::number(plan.row), plan.mnemonic,
        QString::fromLatin1(data->toHex(' ').toUpper()), m_live->interfaceName(),
        QString::number(plan.slave));
    if (!MessageBox::confirm(this, question))
        return;
    QCanBusFrame frame(plan.cob, *data);
    frame.setExtendedFrameFormat(plan.extended);
    const QString error = m_live->send(frame);
    if (!error.isEmpty())
        MessageBox::error(this, error);
    else
        L_Status->setText(state.Lang_Table[WatchTexts::FrameSent]);
}

void TFWatch::TV_WatchDblClick(const QModelIndex &index)
{
    const int line = index.data(WatchTableModel::LineRole).toInt();
    if (line < 0 || line >= m_plan.frames.size())
        return;
    const PlannedFrame &plan = m_plan.frames.at(line);
    Finding place;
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
        const qint64 total = m_logBytesTotal;
        P_Log->setValue(total > 0 ? int(m_logBytesRead * progressSteps / total) : 0);
        return;
    }
    if (m_live)
        show(m_live->report());
}

void TFWatch::show(const WatchReport &report)
{
    m_model->setReport(report);
    I_Watch->setReport(report);
    L_Summary->setText(report.summary(state.Lang_Table));
}

void TFWatch::Watch_Ended(const QString &reason)
{
    m_refresh.stop();
    Refresh();
    Enable_Buttons();
    L_Status->setText(state.Lang_Table[WatchTexts::WatchEnded].arg(reason));
}

void TFWatch::reject()
{
    m_refresh.stop();
    Stop_Log();
    if (m_live)
        m_live->stop();
    Enable_Buttons();
    QDialog::reject();
}
