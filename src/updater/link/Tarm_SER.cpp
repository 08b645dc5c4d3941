/*
 * Runs one boot loader operation at a time on a worker thread. A request records its file and
 * range under m_lock, then publishes stato and wakes the thread. The loop takes a step under the
 * lock, carries it out on the port without the lock, and locks again to advance, retry or finish.
 * The generation copied into a step lets its result be dropped if the operation was cancelled or
 * replaced meanwhile. What the thread must report about an operation is noted under the lock and
 * emitted by reportPending once it is released.
 */
#include "Tarm_SER.h"

#include "BoundedFile.h"
#include "FirmwareCheckRecord.h"
#include "MemoryMap.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>
#include <limits>

Tarm_SER::Tarm_SER(QObject *parent)
    : QThread(parent), m_port(m_settings,
                              [this](LinkTraffic kind, const QByteArray &bytes) {
                                  emit traffic(kind, bytes, QDateTime::currentMSecsSinceEpoch());
                              }),
      m_steps(m_port, m_settings, NUMEROBYTELETTI, m_quit, m_closeRequested)
{
    // Both enums are signal arguments; queued delivery to another thread needs their types
    // registered.
    qRegisterMetaType<LinkOutcome>();
    qRegisterMetaType<LinkTraffic>();
}

Tarm_SER::~Tarm_SER()
{
    // Set before the cancel, so the loop ends instead of sleeping again. The members may only be
    // destroyed after wait() returns, because the thread uses them until then.
    m_quit.store(true);
    blocca_operazioni();
    {
        QMutexLocker locker(&m_lock);
        m_wake.wakeAll();
    }
    wait();
}

void Tarm_SER::setSettings(const LinkSettings &settings)
{
    m_settings = settings;
    // The first failure already counts as 1, so a limit of 0 would still mean one attempt but be
    // reported as "after 0 attempts".
    if (m_settings.maxAttempts < 1)
        m_settings.maxAttempts = 1;
}

QString Tarm_SER::connectionError() const
{
    QMutexLocker locker(&m_lock);
    return m_connectionError;
}

QString Tarm_SER::lastError() const
{
    QMutexLocker locker(&m_lock);
    return m_lastError;
}

LinkCounters Tarm_SER::counters() const
{
    return {m_port.bytesSent(), m_port.bytesReceived(), m_retries.load()};
}

// ---- Requests (caller's thread) ----

bool Tarm_SER::acceptsRequestLocked() const
{
    return stato.load(std::memory_order_acquire) == Idle && !m_closeRequested.load();
}

void Tarm_SER::beginOperationLocked(qint32 state)
{
    // A reset keeps the error flag and block count of the operation before it readable.
    if (state != ResetRequest) {
        m_errorLastCommand.store(0);
        nciclo.store(0);
    }
    m_generation.fetch_add(1);
    m_failuresInRow = 0;
    m_lastError.clear();
    m_outcome.store(int(LinkOutcome::Running), std::memory_order_release);
    // Stored after the other fields: a thread that sees the new state through an acquire load also
    // sees the range, generation and outcome written before it.
    stato.store(state, std::memory_order_release);
    m_wake.wakeAll();
}

void Tarm_SER::setRangeLocked(qint32 memory, quint32 first, quint32 end)
{
    tipo_memoria.store(memory);
    indice_memoria_start.store(first);
    indice_memoria.store(first);
    indice_memoria_end.store(end);
}

int Tarm_SER::prepareTransferLocked(qint32 memory, quint8 section, QIODevice::OpenMode mode,
                                    MemoryMap::Area &area)
{
    // Tested before FileHandle is touched, since a running transfer is still using it.
    if (!acceptsRequestLocked())
        return -1;
    const auto found = MemoryMap::area(memory, section);
    if (!found)
        return -2;
    // A file to send must be a regular file (a FIFO would block here) that fits the area: a
    // longer one would be cut or wrap around the addresses.
    if (!mode.testFlag(QIODevice::WriteOnly) &&
        !BoundedFile::check(filename, qint64(found->end - found->first)).isEmpty())
        return -2;
    FileHandle.close();
    FileHandle.setFileName(filename);
    if (!FileHandle.open(mode))
        return -2;
    area = *found;
    return 1;
}

int Tarm_SER::requestRead(qint32 memory, quint8 section, quint32 dim)
{
    QMutexLocker locker(&m_lock);
    MemoryMap::Area area{};
    // NewOnly makes the open fail when the file exists, so a read never overwrites one; the caller
    // gets -2.
    if (const int refusal =
            prepareTransferLocked(memory, section, QIODevice::WriteOnly | QIODevice::NewOnly, area);
        refusal != 1)
        return refusal;
    if (dim > area.end - area.first)
        return -2;
    // The end is exclusive: for an area starting at 0x8000, a dim of 0x300 gives 0x8300.
    setRangeLocked(memory, area.first, dim == 0 ? area.end : area.first + dim);
    beginOperationLocked(ReadBlocks);
    return 1;
}

int Tarm_SER::requestWrite(qint32 memory, quint8 section, quint32 &dim)
{
    QMutexLocker locker(&m_lock);
    MemoryMap::Area area{};
    if (const int refusal = prepareTransferLocked(memory, section, QIODevice::ReadOnly, area); refusal != 1)
        return refusal;
    const auto length = quint32(FileHandle.size());
    dim = length;
    setRangeLocked(memory, area.first, area.first + length);
    // Only area 0 of program memory starts a new sum. Other writes switch summing off but leave
    // the last firmware range and sum in place for write_CRC_FW.
    const bool firmware = memory == MemoryMap::ProgramMemory && section == 0;
    if (firmware) {
        CRC_FW_CRC.store(0);
        CRC_FW_Start.store(qint32(area.first));
        CRC_FW_Stop.store(qint32(area.first + length));
    }
    CRC_FW_Enable.store(firmware);
    // A write that failed or was cancelled can leave this at 1; the first pass would then send the
    // old buf_rd instead of reading the new file.
    Prev_Write_Error.store(0);
    beginOperationLocked(WriteBlocks);
    return 1;
}

int Tarm_SER::requestPlain(qint32 state, qint32 memory)
{
    QMutexLocker locker(&m_lock);
    if (!acceptsRequestLocked())
        return -1;
    // A negative memory leaves tipo_memoria as it was.
    if (memory >= 0)
        tipo_memoria.store(memory);
    beginOperationLocked(state);
    return 1;
}

int Tarm_SER::erase_ext_mem()
{
    QMutexLocker locker(&m_lock);
    if (!acceptsRequestLocked())
        return -1;
    if (!BoundedFile::check(filename, std::numeric_limits<quint32>::max()).isEmpty())
        return -2;
    // The file gives only its size here and is not opened. With 4096-byte sectors, 5000 bytes take
    // passes at 0 and 4096; the next address, 8192, is past the end.
    setRangeLocked(MemoryMap::ExternalMemory, 0, quint32(QFileInfo(filename).size()));
    beginOperationLocked(EraseSectors);
    return 1;
}

int Tarm_SER::blocca_operazioni()
{
    bool wasRunning = false;
    {
        QMutexLocker locker(&m_lock);
        wasRunning = stato.load(std::memory_order_acquire) != Idle;
        stato.store(Idle, std::memory_order_release);
        // Makes a step in flight out of date even if a new request with the same state begins
        // before its exchange returns.
        m_generation.fetch_add(1);
        FileHandle.close();
        if (wasRunning)
            m_outcome.store(int(LinkOutcome::Cancelled), std::memory_order_release);
        m_wake.wakeAll();
    }
    // Emitted after the lock is released, so a directly connected slot can make a new request
    // without deadlock.
    if (wasRunning)
        emit operationEnded(LinkOutcome::Cancelled);
    return 0;
}

void Tarm_SER::Close_SER()
{
    // Set before the cancel, so no request can slip in between the return to Idle and the closing
    // of the port.
    m_closeRequested.store(true);
    blocca_operazioni();
}

// ---- The link's thread ----

void Tarm_SER::run()
{
    init_SER();
    while (!m_quit.load()) {
        // The thread outlives the closed port and runs until m_quit; m_closed keeps this branch
        // from being taken twice.
        if (m_closeRequested.load() && !m_closed.load()) {
            m_port.close();
            m_closed.store(true, std::memory_order_release);
            emit closed();
            continue;
        }
        LinkStep step;
        if (takeStep(step)) {
            runStep(step);
        } else {
            // Taking a step may have ended the operation (its last block was done): that is
            // reported before the thread sleeps until the next request.
            reportPending();
            waitForWork();
        }
        reportPending();
        QThread::yieldCurrentThread();
    }
    m_port.release();
}

void Tarm_SER::init_SER()
{
    const QString problem = m_port.open(Com_Port);
    {
        QMutexLocker locker(&m_lock);
        m_connectionError = problem;
    }
    // Stored after the error text, so whoever sees true here finds connectionError() already
    // filled.
    m_initFinished.store(true, std::memory_order_release);
    emit portOpened(problem.isEmpty());
}

void Tarm_SER::waitForWork()
{
    QMutexLocker locker(&m_lock);
    // Tested again after every wake and at least every 100 ms. A close already carried out no
    // longer counts as work, so a closed link sleeps instead of spinning.
    while (stato.load(std::memory_order_acquire) == Idle && !m_quit.load() &&
           !(m_closeRequested.load() && !m_closed.load()))
        m_wake.wait(&m_lock, 100);
}

void Tarm_SER::reportPending()
{
    bool ended = false;
    int attempt = 0;
    quint32 address = 0;
    bool unanswered = false;
    QString reason;
    LinkOutcome endedOutcome = LinkOutcome::None;
    {
        QMutexLocker locker(&m_lock);
        // The swap fetches and clears the note in one go, so it is emitted once although the loop
        // calls this twice in a pass.
        std::swap(ended, m_endToReport);
        std::swap(attempt, m_retryAttemptToReport);
        address = m_retryAddressToReport;
        unanswered = m_retryUnansweredToReport;
        reason = m_retryReasonToReport;
        endedOutcome = m_endedOutcome;
    }
    if (attempt > 0)
        emit retrying(address, attempt, m_settings.maxAttempts, unanswered, reason);
    if (ended)
        emit operationEnded(endedOutcome);
}

bool Tarm_SER::isCurrentLocked(const LinkStep &step) const
{
    return stato.load(std::memory_order_acquire) == step.state && m_generation.load() == step.generation;
}

bool Tarm_SER::isAborted(const LinkStep &step) const
{
    // Reads atomics only, because it is called during an exchange, when m_lock is not held.
    return m_quit.load() || stato.load(std::memory_order_acquire) != step.state ||
           m_generation.load() != step.generation;
}

void Tarm_SER::finishLocked(LinkOutcome outcome, const QString &error)
{
    FileHandle.close();
    // Completion does not clear the flag: after a retry that succeeded, it still reads 1.
    if (outcome == LinkOutcome::Failed || outcome == LinkOutcome::PortLost)
        m_errorLastCommand.store(1);
    m_lastError = error;
    m_outcome.store(int(outcome), std::memory_order_release);
    m_endToReport = true;
    m_endedOutcome = outcome;
    stato.store(Idle, std::memory_order_release);
}

bool Tarm_SER::endIfPortLostLocked()
{
    // A lost port ends the operation at once, without using up the remaining attempts.
    if (m_port.usable())
        return false;
    const QString reason = m_port.lossReason();
    finishLocked(LinkOutcome::PortLost,
                 reason.isEmpty() ? QStringLiteral("The serial port %1 is not open").arg(Com_Port) : reason);
    return true;
}

void Tarm_SER::failureLocked(const LinkStep &step, const QString &what)
{
    m_errorLastCommand.store(1);
    ++m_failuresInRow;
    const bool unanswered = m_port.lastWaitUnanswered();
    if (m_failuresInRow >= m_settings.maxAttempts) {
        // Silence is told as the updater tells it while it retries: the likely causes with it.
        const QString problem =
            unanswered
                ? QStringLiteral(
                      "No answer from the device \u2014 is it in its boot loader? is this the right port?")
                : m_port.lastWaitProblem();
        finishLocked(
            LinkOutcome::Failed,
            QStringLiteral("%1 after %2 %3%4")
                .arg(what)
                .arg(m_settings.maxAttempts)
                .arg(m_settings.maxAttempts == 1 ? QStringLiteral("attempt") : QStringLiteral("attempts"))
                .arg(problem.isEmpty() ? QString() : QStringLiteral(": ") + problem));
        return;
    }
    m_retries.fetch_add(1);
    // With maxAttempts 3, the first failure announces attempt 2, the second announces attempt 3,
    // and the third ends the operation above.
    m_retryAttemptToReport = m_failuresInRow + 1;
    m_retryAddressToReport = step.address;
    m_retryUnansweredToReport = unanswered;
    m_retryReasonToReport = m_port.lastWaitProblem();
}

bool Tarm_SER::takeStep(LinkStep &step)
{
    QMutexLocker locker(&m_lock);
    step.state = stato.load(std::memory_order_acquire);
    if (step.state == Idle)
        return false;
    step.generation = m_generation.load();
    step.address = indice_memoria.load();
    step.memory = tipo_memoria.load();
    // Handled before the port check, so a reset completes even when the port is lost.
    if (step.state == ResetRequest) {
        finishLocked(LinkOutcome::Completed);
        return false;
    }
    if (endIfPortLostLocked())
        return false;
    switch (step.state) {
    case ReadBlocks:
    case EraseSectors:
    case WriteBlocks:
        // The end is exclusive, so an empty range completes without any exchange.
        if (step.address >= indice_memoria_end.load()) {
            finishLocked(LinkOutcome::Completed);
            return false;
        }
        return step.state != WriteBlocks || takeBlockLocked(step);
    case WriteCheckRecord:
        step.data = FirmwareCheckRecord{quint32(CRC_FW_Start.load()), quint32(CRC_FW_Stop.load()),
                                        quint32(CRC_FW_CRC.load())}
                        .toBytes();
        return true;
    default:
        return true;
    }
}

bool Tarm_SER::takeBlockLocked(LinkStep &step)
{
    // After a failed attempt buf_rd is kept: the file position is already past this block and its
    // bytes are already in the sum.
    if (!Prev_Write_Error.load()) {
        // The 0xFF fill pads a short last block: of 600 bytes, the third block holds 88 from the
        // file and 168 of fill. Only the 88 enter the sum.
        buf_rd = QByteArray(int(MemoryMap::BlockSize), char(0xFF));
        const qint64 count = FileHandle.read(buf_rd.data(), MemoryMap::BlockSize);
        if (count < 0) {
            finishLocked(
                LinkOutcome::Failed,
                QStringLiteral("Cannot read %1: %2").arg(FileHandle.fileName(), FileHandle.errorString()));
            return false;
        }
        if (CRC_FW_Enable.load())
            CRC_FW_CRC.store(
                qint32(FirmwareCheckRecord::addToSum(quint32(CRC_FW_CRC.load()), buf_rd.constData(), count)));
    }
    Prev_Write_Error.store(0);
    step.data = buf_rd;
    return true;
}

void Tarm_SER::runStep(LinkStep &step)
{
    // Runs without m_lock, so a cancel can get in during the exchange; the callback tells the step
    // about it.
    const StepResult result = m_steps.run(step, [this, &step] { return isAborted(step); });
    if (BootSteps::isRepeated(step.state))
        endRepeatedStep(step, result);
    else
        endSingleStep(step, result);
}

void Tarm_SER::endRepeatedStep(const LinkStep &step, const StepResult &result)
{
    {
        QMutexLocker locker(&m_lock);
        // The order matters: an outdated step returns before the port check, which could otherwise
        // end a newer operation.
        if (!isCurrentLocked(step) || endIfPortLostLocked())
            return;
        if (result.ok) {
            // The reply reaches the file before indice_memoria moves on; if that fails,
            // appendToFileLocked has already ended the operation.
            if (step.state == ReadBlocks && !appendToFileLocked(m_port.reply()))
                return;
            if (result.advance == 0) {
                finishLocked(LinkOutcome::Completed);
                return;
            }
            nciclo.fetch_add(1);
            indice_memoria.fetch_add(result.advance);
            // Failures count in a row, so the next block or sector has the full number of attempts
            // again.
            m_failuresInRow = 0;
            return;
        }
        if (result.resend)
            Prev_Write_Error.store(1);
        failureLocked(step, result.failure);
    }
    // Called outside the lock's scope, so that recovering does not hold up a cancel or a new
    // request.
    m_steps.recover(result, [this, &step] { return isAborted(step); });
}

void Tarm_SER::endSingleStep(const LinkStep &step, const StepResult &result)
{
    QMutexLocker locker(&m_lock);
    if (!isCurrentLocked(step) || endIfPortLostLocked())
        return;
    // There is no retry at this level: one failed result ends the operation.
    finishLocked(result.ok ? LinkOutcome::Completed : LinkOutcome::Failed, result.failure);
}

bool Tarm_SER::appendToFileLocked(const QByteArray &block)
{
    // Flushing hands QFile's buffer to the system block by block, so a write error shows up at the
    // block that caused it. A short write counts as a failure too.
    if (FileHandle.write(block) == block.size() && FileHandle.flush())
        return true;
    finishLocked(LinkOutcome::Failed,
                 QStringLiteral("Cannot write %1: %2").arg(FileHandle.fileName(), FileHandle.errorString()));
    return false;
}
