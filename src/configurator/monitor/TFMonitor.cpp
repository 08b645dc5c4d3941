/*
 * Runs the monitor window: a TrialPlan read from the configuration folder is matched against
 * traffic that comes either from a live port (LiveMonitor) or from a capture file read in a worker
 * thread. Both sources end in showReport, which fills the table, the summary and the cycle
 * picture, while refreshState derives the enabled buttons and the status line from m_live,
 * m_captureThread and m_status. Starting to listen stops a capture being read, and opening a
 * capture drops the live monitor, so one source feeds the window at a time. The worker shares only
 * the cancel flag, the two progress counters and the result with the window, and it must have
 * ended before the window goes.
 */
#include "TFMonitor.h"

#include "ConfiguratorState.h"
#include "CyclePicture.h"
#include "FileDialog.h"
#include "HeardCycle.h"
#include "Icons.h"
#include "MessageBox.h"
#include "MonitorTableModel.h"
#include "MonitorTexts.h"
#include "PictureButton.h"
#include "Theme.h"
#include "TrialLinePanel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QSize monitorButtonSize(150, 28);
// The traffic pane keeps this many lines; beyond it QPlainTextEdit drops the oldest ones, so a
// long listening does not grow the pane without end.
constexpr int TrafficLines = 500;

// Hands the control back with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename Control> Control *monitorNamed(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

TFMonitor::TFMonitor(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
{
    setObjectName(QStringLiteral("TFMonitor"));
    Theme::apply(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 8);
    const Theme::HeaderLabels header = Theme::headerLabels(this, ConfiguratorState::Software_Code);
    L_SW_Desc = header.subject;
    layout->addWidget(header.code);
    layout->addWidget(L_SW_Desc);

    P_Line = new TrialLinePanel(state.Lang_Table, this, TrialLinePanel::Use::Listening);
    layout->addWidget(P_Line);

    model = new MonitorTableModel(state.Lang_Table, this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    TV_Rows = monitorNamed(new QTableView(splitter), "TV_Rows");
    TV_Rows->setModel(model);
    TV_Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Rows->verticalHeader()->hide();
    TV_Rows->horizontalHeader()->setStretchLastSection(true);
    connect(TV_Rows, &QTableView::doubleClicked, this, &TFMonitor::TV_RowsDblClick);
    M_Traffic = monitorNamed(new QPlainTextEdit(splitter), "M_Traffic");
    M_Traffic->setReadOnly(true);
    M_Traffic->setMaximumBlockCount(TrafficLines);
    M_Traffic->setFont(QFont(QStringLiteral("monospace"), 9));
    // Spare height is shared three parts to the table and one to the traffic.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    L_Summary = monitorNamed(new QLabel(this), "L_Summary");
    L_Summary->setFont(Theme::font(11, true));
    L_Summary->setWordWrap(true);
    layout->addWidget(L_Summary);
    I_Cycle = new CyclePicture(state.Lang_Table, this);
    layout->addWidget(I_Cycle);
    L_Status = monitorNamed(new QLabel(this), "L_Status");
    L_Status->setWordWrap(true);
    layout->addWidget(L_Status);
    layout->addWidget(buildButtons());
    resize(1180, 760);
    // Has to come after the widgets are built: Set_Lang writes to the labels, the buttons, the
    // table and the picture through pointers that are null until then.
    Set_Lang();
    refreshState();
}

TFMonitor::~TFMonitor()
{
    // The worker writes to members of this object through the captured this, so it has to end
    // before they are destroyed; destroying a QThread that still runs would also bring the program
    // down.
    stopCapture();
}

// The calls of add set the order from left to right, and the stretch before Btn_Close pushes that
// button to the right edge. The panel belongs to this dialog and is returned only to be placed in
// the layout.
QWidget *TFMonitor::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 0);
    const auto add = [&](const char *name, Icons::Kind picture) {
        return PictureButton::inRow(row, panel, name, Icons::icon(picture), monitorButtonSize);
    };
    Btn_Start = add("Btn_Start", Icons::Kind::Search);
    Btn_Stop = add("Btn_Stop", Icons::Kind::Cancel);
    Btn_Record = add("Btn_Record", Icons::Kind::Save);
    Btn_OpenCapture = add("Btn_OpenCapture", Icons::Kind::Open);
    row->addStretch(1);
    Btn_Close = add("Btn_Close", Icons::Kind::Close);
    connect(Btn_Start, &QPushButton::clicked, this, &TFMonitor::Btn_StartClick);
    connect(Btn_Stop, &QPushButton::clicked, this, &TFMonitor::Btn_StopClick);
    connect(Btn_Record, &QPushButton::clicked, this, &TFMonitor::Btn_RecordClick);
    connect(Btn_OpenCapture, &QPushButton::clicked, this, &TFMonitor::Btn_OpenCaptureClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TFMonitor::reject);
    return panel;
}

void TFMonitor::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    setWindowTitle(language[MonitorTexts::Caption]);
    L_SW_Desc->setText(language[MonitorTexts::Description]);
    P_Line->Set_Lang();
    Btn_Start->setText(language[MonitorTexts::Start]);
    Btn_Start->setHint(language[MonitorTexts::StartHint]);
    Btn_Stop->setText(language[MonitorTexts::Stop]);
    Btn_Record->setText(language[MonitorTexts::Record]);
    Btn_Record->setHint(language[MonitorTexts::RecordHint]);
    Btn_OpenCapture->setText(language[MonitorTexts::OpenCapture]);
    Btn_OpenCapture->setHint(language[MonitorTexts::OpenCaptureHint]);
    Btn_Close->setText(language[MonitorTexts::Close]);
    TV_Rows->setToolTip(language[MonitorTexts::DoubleClickHint]);
    model->retranslate();
    // The summary and the picture hold finished text, so the report already in the model is shown
    // again to build them in the new language.
    showReport(model->report());
}

void TFMonitor::setPortLister(PortLister lister)
{
    P_Line->setPortLister(std::move(lister));
}

TrialLine TFMonitor::lineFromControls() const
{
    // Only what the panel shows is changed for this listening; the rest is the configuration's.
    const TrialLine shown = P_Line->line();
    TrialLine line = m_plan.line;
    line.baud = shown.baud;
    line.parity = shown.parity;
    line.oneStopBit = shown.oneStopBit;
    line.timeoutMs = shown.timeoutMs;
    return line;
}

// Brings the window back to the state before listening. The capture and the live monitor go first,
// because both work from the plan that is replaced here.
void TFMonitor::Load()
{
    stopCapture();
    m_live.reset();
    m_plan = TrialPlan::fromFolder(state.Path_Configuration, state.Lang_Table);
    P_Line->showLine(m_plan.line);
    M_Traffic->clear();
    m_trafficShown = 0;
    m_status.clear();
    // A listener that has heard nothing still reports the plan's rows, so the table shows what is
    // expected before the first frame arrives.
    showReport(LineListener(m_plan, m_plan.line).report());
    refreshState();
}

void TFMonitor::Show_Monitor()
{
    // The ports are listed at each showing, so an adapter plugged in since the last time can be
    // chosen. exec then blocks until the window closes.
    P_Line->Fill_Ports();
    Load();
    exec();
}

void TFMonitor::Btn_StartClick()
{
    stopCapture();
    // The assignment destroys the earlier monitor, and its signal connections go with it, before
    // start is asked to open the port.
    m_live = std::make_unique<LiveMonitor>(m_plan);
    const QString error = m_live->start(P_Line->port(), lineFromControls());
    // start reports failure by a text that is not empty. The monitor is then dropped, so that the
    // rest of the class does not take it for a listening that has ended.
    if (!error.isEmpty()) {
        m_live.reset();
        MessageBox::error(this, state.Lang_Table[MonitorTexts::CannotOpen].arg(P_Line->port(), error));
        return;
    }
    connect(m_live.get(), &LiveMonitor::tick, this, &TFMonitor::refresh);
    // The listening ended without Btn_StopClick. The monitor object is kept, so what it heard
    // stays in the table and the traffic while the buttons go back to idle.
    connect(m_live.get(), &LiveMonitor::ended, this, [this](const QString &reason) {
        m_status = state.Lang_Table[MonitorTexts::Ended].arg(reason);
        refresh();
        refreshState();
    });
    // Only the status and the buttons change here; the listening itself is not stopped by a
    // recording that failed.
    connect(m_live.get(), &LiveMonitor::recordingFailed, this, [this](const QString &reason) {
        m_status = reason;
        refreshState();
    });
    M_Traffic->clear();
    // The count belongs to one listener's framesHeard. It restarts with each new listener, or
    // appendTraffic would work out a negative number of fresh frames.
    m_trafficShown = 0;
    m_status = state.Lang_Table[MonitorTexts::Listening].arg(P_Line->port());
    refresh();
    refreshState();
}

void TFMonitor::Btn_StopClick()
{
    // Reading a capture stops where it is; the table shows what was read up to there.
    m_captureCancel = true;
    // While a capture is being read there is no live monitor, so Stop ends here; the worker sees
    // the flag, finishes, and Capture_Ended shows the partial result.
    if (!m_live)
        return;
    m_live->stop();
    if (const QString error = m_live->stopRecording(); !error.isEmpty())
        MessageBox::error(this, error);
    m_status.clear();
    // The stopped monitor is still held, so this last refresh takes in frames heard since the
    // latest tick.
    refresh();
    refreshState();
}

void TFMonitor::Btn_RecordClick()
{
    if (!m_live || !m_live->isRunning() || m_live->isRecording())
        return;
    const QString path = FileDialog::saveFileName(this, state.Path_Configuration, QStringLiteral("mbcap"),
                                                  state.Lang_Table[MonitorTexts::Record],
                                                  state.Lang_Table[MonitorTexts::CaptureFiles]);
    if (path.isEmpty())
        return;
    if (const QString error = m_live->startRecording(path); !error.isEmpty()) {
        MessageBox::error(this, error);
        return;
    }
    m_status = state.Lang_Table[MonitorTexts::Recording].arg(QDir::toNativeSeparators(path));
    refreshState();
}

void TFMonitor::Btn_OpenCaptureClick()
{
    const QString path =
        FileDialog::openFileName(this, state.Path_Configuration, state.Lang_Table[MonitorTexts::OpenCapture],
                                 state.Lang_Table[MonitorTexts::CaptureFiles]);
    if (path.isEmpty() || m_captureThread)
        return;
    m_live.reset();
    M_Traffic->clear();
    m_trafficShown = 0;
    m_capturePath = path;
    // Stop and stopCapture leave the flag set, so it is cleared before a new worker starts;
    // otherwise the new reading would be cancelled at once.
    m_captureCancel = false;
    m_captureRead = 0;
    m_captureTotal = 0;
    // The capture knows how its line ran; the time-out is the one shown here, the delay the
    // configuration's.
    TrialPlan plan = m_plan;
    plan.line.timeoutMs = P_Line->line().timeoutMs;
    // The plan and the path are captured by value, so the worker has its own copies. Through this
    // it touches only the atomics and m_captureResult, and the window reads that result after the
    // thread has ended.
    m_captureThread.reset(QThread::create([this, plan, path] {
        CaptureReader::Control control;
        control.cancel = &m_captureCancel;
        control.progress = [this](qint64 read, qint64 total) {
            m_captureRead = read;
            m_captureTotal = total;
        };
        m_captureResult = CaptureMonitor::analyse(path, plan, std::nullopt, control);
    }));
    connect(m_captureThread.get(), &QThread::finished, this, &TFMonitor::Capture_Ended);
    // The timer is a child of the thread object, so it stops and goes when m_captureThread is
    // reset, and no late tick can overwrite the final status.
    auto *progress = new QTimer(m_captureThread.get());
    progress->moveToThread(thread());
    connect(progress, &QTimer::timeout, this, [this] {
        // Taken once, so the test for zero and the division use the same value. The total is 0
        // until the reader first reports, and no percentage is shown then; 512 of 2048 bytes gives
        // 25 %.
        const qint64 total = m_captureTotal;
        m_status =
            state.Lang_Table[MonitorTexts::ReadingCapture].arg(QDir::toNativeSeparators(m_capturePath)) +
            (total > 0 ? QStringLiteral(" %1 %").arg(m_captureRead * 100 / total) : QString());
        refreshState();
    });
    progress->start(200);
    m_captureThread->start();
    refreshState();
}

// Calls Capture_Ended itself, because the finished signal comes from another thread and is
// delivered only by the event loop, which does not run during the wait. True when no capture is
// being read or it ended in time; after a time-out the reading goes on.
bool TFMonitor::waitForCapture(int timeoutMs)
{
    if (!m_captureThread)
        return true;
    const bool ended = m_captureThread->wait(timeoutMs);
    if (ended)
        Capture_Ended();
    return ended;
}

void TFMonitor::Capture_Ended()
{
    // The finished signal may arrive after waitForCapture or stopCapture has dealt with the
    // thread; there is nothing left to do then.
    if (!m_captureThread)
        return;
    // finished is emitted while the thread is still winding down. Waiting makes it fit to delete
    // and makes the worker's write to m_captureResult complete before it is read.
    m_captureThread->wait();
    m_captureThread.reset();
    const CaptureMonitor::Result result = m_captureResult;
    m_status = result.report.readErrorCount > 0
                   ? state.Lang_Table[MonitorTexts::CaptureErrors].arg(result.report.readErrorCount)
                   : QString();
    if (!result.error.isEmpty())
        MessageBox::error(this, result.error);
    // Shown after an error too, so the rows read up to that point are not lost.
    showReport(result.report);
    refreshState();
}

// Ends the reading and discards its result, unlike Btn_StopClick, which lets Capture_Ended show
// it. The window is blocked until the reader notices the flag.
void TFMonitor::stopCapture()
{
    if (!m_captureThread)
        return;
    m_captureCancel = true;
    m_captureThread->wait();
    m_captureThread.reset();
}

void TFMonitor::refresh()
{
    if (!m_live)
        return;
    showReport(m_live->report());
    appendTraffic();
}

void TFMonitor::appendTraffic()
{
    const LineListener *listener = m_live ? m_live->listener() : nullptr;
    if (!listener)
        return;
    const std::deque<HeardFrame> &frames = listener->recentFrames();
    // The listener keeps only recent frames, so the count of new ones is capped by what it still
    // holds. With 130 heard, 100 shown and 20 kept, min(30, 20) gives 20 lines and the 10 older
    // frames are skipped.
    const qint64 fresh = std::min<qint64>(listener->framesHeard() - m_trafficShown, qint64(frames.size()));
    m_trafficShown = listener->framesHeard();
    // Microseconds become seconds with four decimals, so 1234567 is shown as 1.2346. The kind
    // indexes the texts from KindRequest on, so those texts must keep the order of the frame
    // kinds.
    for (auto it = frames.end() - fresh; it != frames.end(); ++it)
        M_Traffic->appendPlainText(QStringLiteral("%1  %2  %3")
                                       .arg(double(it->startUs) / 1e6, 10, 'f', 4)
                                       .arg(state.Lang_Table[MonitorTexts::KindRequest + int(it->kind)], -10)
                                       .arg(it->hexText()));
}

void TFMonitor::showReport(const MonitorReport &report)
{
    model->setReport(report);
    // Without frames and without a live monitor there is only the plan, and the summary stays
    // blank instead of describing silence.
    L_Summary->setText(report.frames > 0 || m_live ? report.summary(state.Lang_Table) : QString());
    QList<TrialRow> rows;
    for (const MonitorReport::Line &line : report.lines)
        rows.append(line.plan);
    // The estimated bars are built from the planned rows and the line in the report, not from the
    // controls, so the two pictures describe the same line settings.
    I_Cycle->setBars(HeardCycle::bars(report), CycleBars::estimated(rows, report.line));
    TV_Rows->resizeColumnsToContents();
}

// To be called after a change to m_live, m_captureThread or m_status, since nothing else updates
// the buttons and the status text.
void TFMonitor::refreshState()
{
    const bool listening = m_live && m_live->isRunning();
    const bool reading = bool(m_captureThread);
    Btn_Start->setEnabled(!listening && !reading);
    Btn_Stop->setEnabled(listening || reading);
    // listening is true only with a monitor present, so it also guards the dereference that
    // follows.
    Btn_Record->setEnabled(listening && !m_live->isRecording());
    Btn_OpenCapture->setEnabled(!listening && !reading);
    P_Line->setPortEnabled(!listening);
    L_Status->setText(m_status);
}

void TFMonitor::TV_RowsDblClick(const QModelIndex &index)
{
    const TrialRow *row = model->planAt(index.row());
    // The editor is not offered while listening or reading, because the Load below would throw
    // away the traffic being taken in.
    if (!row || (m_live && m_live->isRunning()) || m_captureThread)
        return;
    // The place is copied out of the row before the signal and Load, as row points to data of the
    // model, which Load fills anew.
    Finding place;
    place.file = row->table;
    place.row = row->row;
    place.column = 1;
    emit Open_Finding(place);
    // The editor may have changed the configuration.
    Load();
}

// Btn_Close, Escape and the window's close button come through here, so closing ends the reading,
// the listening and the recording. The dialog object lives on and can be shown again.
void TFMonitor::reject()
{
    stopCapture();
    if (m_live) {
        m_live->stop();
        m_live->stopRecording();
    }
    QDialog::reject();
}
