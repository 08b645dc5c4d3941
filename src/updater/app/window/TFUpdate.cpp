#include "TFUpdate.h"

#include "AutoPanel.h"
#include "AutoUpdater.h"
#include "FileDialog.h"
#include "MemoryMap.h"
#include "MessageBox.h"
#include "RaiseListener.h"
#include "ServiceOperation.h"
#include "ServicePanel.h"
#include "StatusText.h"
#include "TFprogress.h"
#include "Tarm_SER.h"
#include "Theme.h"
#include "TransferProgress.h"
#include "UpdateStory.h"
#include "UpdaterRaise.h"
#include "UpdaterTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int startDelayMs = 300;
constexpr int progressPollMs = 100;
constexpr int diagnosticMs = 1000;
constexpr int initPollMs = 10;

bool transferShown(int row, int code)
{
    // The Init row is left out whatever its code, so opening the port never puts the bar on the
    // T_Auto pace.
    return row != StatusText::Init &&
           (code == StatusText::WriteInProgress || code == StatusText::ReadInProgress);
}

QTimer *makeTimer(QObject *parent, const QString &name, int intervalMs)
{
    // The timer comes back stopped and repeating. A handler that must run once has to stop it
    // itself, as T_Avvio_AutoTimer does.
    auto *timer = new QTimer(parent);
    // No pause of the sequence may come out shorter than asked.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

TFUpdate::TFUpdate(const QStringList &arguments, QWidget *parent) : QMainWindow(parent)
{
    // Only a lone option counts. With "--service" alone the parser gets an empty list; with
    // "--service" and a second argument both strings go to the parser and the controls stay
    // hidden.
    const bool service = arguments == QStringList{QString::fromLatin1(ServiceOption)};
    m_fields = UpdateCommandLine::fromArguments(service ? QStringList() : arguments);
    m_mode = StartMode::of(m_fields);
    // FormCreate picks the visible panel and the window size from m_mode, so the mode has to be
    // settled before this call.
    FormCreate();
    if (service)
        setServiceControlsVisible(true);
    const QString raiseName = qEnvironmentVariable(UpdaterRaise::EnvironmentName);
    if (!raiseName.isEmpty()) {
        m_startedByConfigurator = true;
        m_raiseListener = new RaiseListener(raiseName, this);
        connect(m_raiseListener, &RaiseListener::raiseRequested, this, &TFUpdate::bringToFront);
    }
}

// Defined here, where AutoUpdater and Tarm_SER are complete types; the header only
// forward-declares them, and unique_ptr cannot delete an incomplete type.
TFUpdate::~TFUpdate() = default;

void TFUpdate::FormCreate()
{
    setObjectName(QStringLiteral("FUpdate"));
    Theme::apply(this);
    setWindowTitle(UpdaterTexts::text(UpdaterTexts::Caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_exeFolder = QDir(QCoreApplication::applicationDirPath()).path() + QLatin1Char('/');

    auto *client = new QWidget(this);
    setCentralWidget(client);
    Panel_Auto = new AutoPanel(client);
    connect(Panel_Auto, &AutoPanel::sizeChanged, this, [this](const QSize &size) {
        if (m_mode == StartMode::Automatic)
            setFixedSize(size);
    });
    Panel_Button = new ServicePanel(client);
    connect(Panel_Button, &ServicePanel::initRequested, this, &TFUpdate::Button2Click);
    connect(Panel_Button, &ServicePanel::operationRequested, this, &TFUpdate::runOperation);

    Fprogress = new TFprogress(this);

    T_Avvio_Auto = makeTimer(this, QStringLiteral("T_Avvio_Auto"), startDelayMs);
    connect(T_Avvio_Auto, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    T_Auto = makeTimer(this, QStringLiteral("T_Auto"), progressPollMs);
    connect(T_Auto, &QTimer::timeout, this, &TFUpdate::T_AutoTimer);
    Timer1 = makeTimer(this, QStringLiteral("Timer1"), diagnosticMs);
    connect(Timer1, &QTimer::timeout, this, &TFUpdate::DiagnosticTimer);
    m_initWait = makeTimer(this, QStringLiteral("InitWait"), initPollMs);
    connect(m_initWait, &QTimer::timeout, this, &TFUpdate::initStepTick);

    const bool automatic = m_mode == StartMode::Automatic;
    Panel_Auto->setVisible(automatic);
    Panel_Button->setVisible(!automatic);
    Panel_Auto->setProgress(0);
    setFixedSize(automatic ? AutoPanel::clientSize : ServicePanel::clientSize);
}

void TFUpdate::setServiceControlsVisible(bool visible)
{
    Panel_Button->setControlsVisible(visible);
}

bool TFUpdate::openWindow()
{
    if (m_mode == StartMode::NothingRequested) {
        // The box has no parent because the window itself is not shown on this path.
        MessageBox::error(nullptr, UpdateResult::describe(UpdateResult::NothingRequested));
        return false;
    }
    show();
    return true;
}

int TFUpdate::exitCode() const
{
    switch (m_mode) {
    case StartMode::Service:
        return 0;
    case StartMode::NothingRequested:
        return UpdateResult::exitCode(UpdateResult::NothingRequested);
    case StartMode::Automatic:
        break;
    }
    // No stored result means the run never reported an end. That includes a window closed during
    // the start delay, before an updater existed.
    return UpdateResult::exitCode(m_result.value_or(UpdateResult::Cancelled));
}

// The pointer is borrowed: Init and closeEvent destroy the service link, so a caller should ask
// again rather than keep it. Once an updater exists its answer is final, even when it is null.
Tarm_SER *TFUpdate::link() const
{
    if (m_updater)
        return m_updater->link();
    return m_serviceLink.get();
}

void TFUpdate::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    // Qt can send further show events, for example after the window was hidden. Without this flag
    // each one would centre the window again and start another automatic update.
    m_firstShow = false;
    // Half the client size is taken from the middle of the usable screen. For the 442 x 237
    // service panel on a usable area of 1920 x 1040 at the origin, (959, 519) minus (220, 118)
    // gives (739, 401).
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
    Timer1->start();
    // The automatic update starts once the window is on the screen.
    if (m_mode == StartMode::Automatic)
        T_Avvio_Auto->start();
}

QString TFUpdate::stopQuestion()
{
    return UpdaterTexts::text(UpdaterTexts::StopQuestion);
}

void TFUpdate::closeAtOnce()
{
    // close() calls closeEvent before it returns, so the flag must be up first to suppress the
    // question.
    m_closeAtOnce = true;
    close();
}

void TFUpdate::bringToFront()
{
    // Raising and activating do not restore a minimised window, so that is done first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TFUpdate::closeEvent(QCloseEvent *event)
{
    if (m_updater && m_updater->isRunning() && !m_closeAtOnce && !m_closeWhenFinished &&
        !MessageBox::confirm(this, stopQuestion())) {
        event->ignore();
        return;
    }
    T_Avvio_Auto->stop();
    if (m_updater && m_updater->isRunning()) {
        // The window closes once the run has stopped and the port is closed.
        m_closeWhenFinished = true;
        m_updater->cancel();
        event->ignore();
        return;
    }
    m_runningOperation = -1;
    Fprogress->close();
    m_initWait->stop();
    m_serviceLink.reset();
    dropReadFile();
    Timer1->stop();
    T_Auto->stop();
    event->accept();
}

// ---- Automatic update ----

void TFUpdate::T_Avvio_AutoTimer()
{
    // The timer repeats, so without this a new update would replace the running one every 300 ms.
    T_Avvio_Auto->stop();
    Auto_Update();
}

void TFUpdate::Auto_Update()
{
    Panel_Button->setPortName(m_fields.Com_Port);
    Panel_Auto->setProgress(0);
    m_updater = std::make_unique<AutoUpdater>(m_fields);
    m_updater->setTiming(m_timing);
    m_updater->setLinkSettings(m_linkSettings);
    // Everything is connected before start(), so that a signal emitted during that call is not
    // missed.
    connect(m_updater.get(), &AutoUpdater::statusChanged, this, &TFUpdate::Set_Status);
    connect(m_updater.get(), &AutoUpdater::statusDetail, Panel_Auto, &AutoPanel::showDetail);
    connect(m_updater.get(), &AutoUpdater::progress, this, &TFUpdate::showProgress);
    connect(m_updater.get(), &AutoUpdater::retrying, this, &TFUpdate::showRetry);
    connect(m_updater.get(), &AutoUpdater::detailChanged, Panel_Auto, &AutoPanel::showDetailLine);
    connect(m_updater.get(), &AutoUpdater::verdict, this, &TFUpdate::showVerdict);
    connect(m_updater.get(), &AutoUpdater::finished, this, &TFUpdate::automaticUpdateEnded);
    m_updater->start();
}

void TFUpdate::Set_Status(int row, int code, const QString &text)
{
    Panel_Auto->showStatus(row, code, text);
    if (transferShown(row, code)) {
        // A repeated in-progress status leaves the running timer alone; starting it again would
        // push the next tick back each time.
        if (!T_Auto->isActive())
            T_Auto->start();
    } else if (T_Auto->isActive()) {
        // One last draw before stopping, or the bar could stay behind by whatever arrived since
        // the previous tick.
        T_AutoTimer();
        T_Auto->stop();
    }
}

void TFUpdate::showProgress(qint64 done, qint64 total)
{
    // The pair is kept in both cases because T_AutoTimer draws from it and not from the updater.
    m_progressDone = done;
    m_progressTotal = total;
    // While a transfer runs the bar follows at the pace of T_Auto; otherwise at once.
    if (!T_Auto->isActive())
        Panel_Auto->setProgress(TransferProgress::percent(done, total));
}

void TFUpdate::T_AutoTimer()
{
    Panel_Auto->setProgress(TransferProgress::percent(m_progressDone, m_progressTotal));
    const Tarm_SER *current = link();
    // With the timer stopped here, the next showProgress draws directly again.
    if (!current || current->isIdle())
        T_Auto->stop();
}

void TFUpdate::showRetry(int row, quint32 address, int attempt, int maxAttempts, bool unanswered)
{
    Panel_Auto->showDetail(row, UpdateStory::retryLine(address, attempt, maxAttempts, unanswered));
}

void TFUpdate::showVerdict(const QString &text, bool success)
{
    QString shown = text;
    if (m_startedByConfigurator)
        shown += QLatin1Char('\n') + UpdaterTexts::text(UpdaterTexts::CloseToReturn);
    Panel_Auto->showDetailLine(shown, !success);
}

void TFUpdate::automaticUpdateEnded(UpdateResult::Kind result)
{
    // Stored before the signal goes out, so a slot can already use result() and exitCode().
    m_result = result;
    T_Auto->stop();
    emit automaticUpdateFinished(result);
    // Queued, so that the close runs from the event loop and not inside the updater's own finished
    // signal.
    if (m_closeWhenFinished)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// ---- Service panel ----

void TFUpdate::Button2Click()
{
    if (m_initWait->isActive())
        return;
    m_runningOperation = -1;
    Fprogress->close();
    // The port of an earlier Init is let go first, or the new link could not open it.
    m_serviceLink.reset();
    dropReadFile();
    m_serviceLink = std::make_unique<Tarm_SER>();
    m_serviceLink->Com_Port = Panel_Button->portName();
    m_serviceLink->setSettings(m_linkSettings);
    connect(m_serviceLink.get(), &Tarm_SER::operationEnded, this, &TFUpdate::operationEnded,
            Qt::QueuedConnection);
    m_serviceLink->start();
    m_initClock.start();
    m_initWait->start();
}

void TFUpdate::initStepTick()
{
    // The port is given its fixed pause once it is open, as in the automatic update.
    const bool finished = m_serviceLink->initFinished();
    const qint64 elapsed = m_initClock.elapsed();
    // Two limits apply. Taking a pause of 500 ms and an open limit of 3000 ms as an example, a
    // link that finishes at 40 ms is reported from 500 ms on, one that finishes at 900 ms at the
    // next tick, and one that never finishes from 3500 ms on.
    if (finished ? elapsed < m_timing.initPauseMs : elapsed < m_timing.initPauseMs + m_timing.openLimitMs)
        return;
    m_initWait->stop();
    // A link that ran out of time is kept. runOperation asks it for its state again, so a port
    // that opens late is still accepted.
    const bool opened = m_serviceLink->res_connessione() == 1;
    const QString reason = finished ? m_serviceLink->connectionError()
                                    : QStringLiteral("%1 did not open in time").arg(m_serviceLink->Com_Port);
    Panel_Button->showInitResult(opened, reason);
}

bool TFUpdate::operationMayStart(const ServiceOperation &operation)
{
    const QString &caption = operation.caption;
    if (m_initWait->isActive())
        return false;
    if (m_runningOperation >= 0) {
        MessageBox::error(this, operation.refusal(-1, {}));
        return false;
    }
    if (!m_serviceLink) {
        MessageBox::error(this, UpdaterTexts::text(UpdaterTexts::InitFirst).arg(caption));
        return false;
    }
    if (m_serviceLink->res_connessione() != 1) {
        MessageBox::error(
            this,
            UpdaterTexts::text(UpdaterTexts::PortNotOpen).arg(caption, m_serviceLink->connectionError()));
        return false;
    }
    return true;
}

QString TFUpdate::operationFile(const ServiceOperation &operation)
{
    if (operation.kind == ServiceOperation::Kind::Read)
        return FileDialog::saveFileName(this, m_exeFolder, QStringLiteral("bin"), operation.dialogTitle());
    if (operation.kind == ServiceOperation::Kind::Write)
        return FileDialog::openFileName(this, m_exeFolder, operation.dialogTitle());
    return {};
}

void TFUpdate::runOperation(int index)
{
    const auto operations = ServiceOperation::all();
    if (index < 0 || index >= int(operations.size()))
        return;
    const ServiceOperation &operation = operations.at(size_t(index));
    if (operation.kind == ServiceOperation::Kind::Unavailable || !operationMayStart(operation))
        return;
    const QString file = operationFile(operation);
    if (operation.needsFile() && file.isEmpty())
        return;
    const QString port = m_serviceLink->Com_Port;
    if (operation.asksFirst() && !MessageBox::confirm(this, operation.question(port, file)))
        return;
    if (operation.kind == ServiceOperation::Kind::Read)
        m_readFile.emplace(file);
    const int answer = operation.request(*m_serviceLink, m_readFile ? m_readFile->temporary() : file);
    if (answer != 1) {
        dropReadFile();
        MessageBox::error(this, operation.refusal(answer, file));
        return;
    }
    if (operation.kind == ServiceOperation::Kind::Reset) {
        // Nothing goes to the device: the link only forgets its request state.
        Panel_Button->showResult(operation.endingText(LinkOutcome::Completed, 0, file, {}));
        return;
    }
    m_runningOperation = index;
    m_operationFile = file;
    const QString doing = operation.doingText(port, file);
    Panel_Button->showResult(doing);
    if (operation.showsProgress())
        Fprogress->watch(m_serviceLink.get(), doing);
}

void TFUpdate::operationEnded(LinkOutcome outcome)
{
    const int index = m_runningOperation;
    if (index < 0 || !m_serviceLink || outcome == LinkOutcome::Running)
        return;
    m_runningOperation = -1;
    const ServiceOperation operation = ServiceOperation::all().at(size_t(index));
    QString error;
    if (outcome == LinkOutcome::Failed || outcome == LinkOutcome::PortLost)
        error = m_serviceLink->lastError();
    if (m_readFile && outcome == LinkOutcome::Completed) {
        const auto area = MemoryMap::area(operation.memory, operation.section);
        error = m_readFile->keep(area ? qint64(area->end - area->first) : 0);
    }
    dropReadFile();
    const bool failed =
        !error.isEmpty() || outcome == LinkOutcome::Failed || outcome == LinkOutcome::PortLost;
    const QString ending = operation.endingText(
        outcome, m_serviceLink->nciclo.load(std::memory_order_relaxed), m_operationFile, error);
    Panel_Button->showResult(ending, failed);
    if (failed)
        MessageBox::error(this, ending);
}

void TFUpdate::dropReadFile()
{
    if (m_readFile)
        m_readFile->discard();
    m_readFile.reset();
}

void TFUpdate::DiagnosticTimer()
{
    // Without a link the line keeps its last text. In automatic mode the text goes to the hidden
    // service panel.
    const Tarm_SER *current = link();
    if (!current)
        return;
    Panel_Button->showDiagnostics(QStringLiteral("%1  %2  %3")
                                      .arg(current->stato.load(std::memory_order_acquire))
                                      .arg(current->nciclo.load(std::memory_order_relaxed))
                                      .arg(current->ErrorLastCommand()));
}
