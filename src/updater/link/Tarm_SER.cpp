#include "Tarm_SER.h"

#include "BootFrames.h"
#include "BoundedFile.h"
#include "FirmwareCheckRecord.h"
#include "MemoryMap.h"
#include "PlatformFiles.h"
#include "PortErrorText.h"
#include "ReplyDecoder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSerialPort>
#include <limits>

namespace {

constexpr qint64 MostAcknowledgementBytes = 2556;
constexpr qint64 MostReplyBytes = 5001;

// The name handed to the serial port: on Windows exactly as given; elsewhere a relative path is
// taken from the current folder instead of being looked up under /dev.
QString systemPortName(const QString &name)
{
#ifdef Q_OS_WIN
    return name;
#else
    return QFileInfo(name).isRelative() ? QFileInfo(name).absoluteFilePath() : name;
#endif
}

// Empty when the path may be a serial device, otherwise why it is not one.
QString notACharacterDevice(const QString &path)
{
#ifdef Q_OS_UNIX
    const auto status = PlatformFiles::status(path);
    if (status && status->kind != PlatformFiles::Kind::CharacterDevice)
        return QStringLiteral("Cannot open %1: not a character device").arg(path);
#else
    Q_UNUSED(path);
#endif
    return {};
}

} // namespace

Tarm_SER::Tarm_SER(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<LinkOutcome>();
    qRegisterMetaType<LinkTraffic>();
}

Tarm_SER::~Tarm_SER()
{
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
    return {m_bytesSent.load(), m_bytesReceived.load(), m_retries.load()};
}

// ---- Requests (caller's thread) ----

bool Tarm_SER::acceptsRequestLocked() const
{
    return stato.load(std::memory_order_acquire) == Idle && !m_closeRequested.load();
}

void Tarm_SER::beginOperationLocked(qint32 state)
{
    if (state != ResetRequest) {
        m_errorLastCommand.store(0);
        nciclo.store(0);
    }
    m_generation.fetch_add(1);
    m_failuresInRow = 0;
    m_lastError.clear();
    m_outcome.store(int(LinkOutcome::Running), std::memory_order_release);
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
    if (const int refusal =
            prepareTransferLocked(memory, section, QIODevice::WriteOnly | QIODevice::NewOnly, area);
        refusal != 1)
        return refusal;
    if (dim > area.end - area.first)
        return -2;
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
    const bool firmware = memory == MemoryMap::ProgramMemory && section == 0;
    if (firmware) {
        CRC_FW_CRC.store(0);
        CRC_FW_Start.store(qint32(area.first));
        CRC_FW_Stop.store(qint32(area.first + length));
    }
    CRC_FW_Enable.store(firmware);
    Prev_Write_Error.store(0);
    beginOperationLocked(WriteBlocks);
    return 1;
}

int Tarm_SER::requestPlain(qint32 state, qint32 memory)
{
    QMutexLocker locker(&m_lock);
    if (!acceptsRequestLocked())
        return -1;
    if (memory >= 0)
        tipo_memoria.store(memory);
    beginOperationLocked(state);
    return 1;
}

int Tarm_SER::read_mem_prg(quint8 section, quint32 Dim)
{
    return requestRead(MemoryMap::ProgramMemory, section, Dim);
}

int Tarm_SER::read_mem_ext(quint8 section, quint32 Dim)
{
    return requestRead(MemoryMap::ExternalMemory, section, Dim);
}

int Tarm_SER::write_mem_prg(quint8 section, quint32 &Dim)
{
    return requestWrite(MemoryMap::ProgramMemory, section, Dim);
}

int Tarm_SER::write_mem_ext(quint8 section, quint32 &Dim)
{
    return requestWrite(MemoryMap::ExternalMemory, section, Dim);
}

int Tarm_SER::del_mem_ext()
{
    return requestPlain(EraseExternal, MemoryMap::ExternalMemory);
}

int Tarm_SER::erase_ext_mem()
{
    QMutexLocker locker(&m_lock);
    if (!acceptsRequestLocked())
        return -1;
    if (!BoundedFile::check(filename, std::numeric_limits<quint32>::max()).isEmpty())
        return -2;
    setRangeLocked(MemoryMap::ExternalMemory, 0, quint32(QFileInfo(filename).size()));
    beginOperationLocked(EraseSectors);
    return 1;
}

int Tarm_SER::write_CRC_FW()
{
    return requestPlain(WriteCheckRecord, MemoryMap::ProgramMemory);
}

int Tarm_SER::reset_scheda()
{
    return requestPlain(ResetRequest, -1);
}

int Tarm_SER::Go_To_App()
{
    return requestPlain(StartApplication, MemoryMap::ProgramMemory);
}

int Tarm_SER::Go_To_Boot()
{
    return requestPlain(EnterBoot, -1);
}

int Tarm_SER::blocca_operazioni()
{
    bool wasRunning = false;
    {
        QMutexLocker locker(&m_lock);
        wasRunning = stato.load(std::memory_order_acquire) != Idle;
        stato.store(Idle, std::memory_order_release);
        m_generation.fetch_add(1);
        FileHandle.close();
        if (wasRunning)
            m_outcome.store(int(LinkOutcome::Cancelled), std::memory_order_release);
        m_wake.wakeAll();
    }
    if (wasRunning)
        emit operationEnded(LinkOutcome::Cancelled);
    return 0;
}

void Tarm_SER::Close_SER()
{
    m_closeRequested.store(true);
    blocca_operazioni();
}

// ---- The link's thread ----

void Tarm_SER::run()
{
    init_SER();
    while (!m_quit.load()) {
        if (m_closeRequested.load() && !m_closed.load()) {
            closePort();
            m_closed.store(true, std::memory_order_release);
            emit closed();
            continue;
        }
        Step step;
        if (takeStep(step))
            runStep(step);
        else
            waitForWork();
        reportPending();
        QThread::yieldCurrentThread();
    }
    if (Comm1)
        Comm1->close();
    Comm1.reset();
}

void Tarm_SER::init_SER()
{
    Comm1 = std::make_unique<QSerialPort>();
    if (Com_Port.trimmed().isEmpty()) {
        openFailed(QStringLiteral("No serial port was named"));
        return;
    }
    const QString device = systemPortName(Com_Port);
    const QString notDevice = notACharacterDevice(device);
    if (!notDevice.isEmpty()) {
        openFailed(notDevice);
        return;
    }
    Comm1->setPortName(device);
    Comm1->setBaudRate(115200);
    Comm1->setDataBits(QSerialPort::Data8);
    Comm1->setParity(QSerialPort::NoParity);
    Comm1->setStopBits(QSerialPort::OneStop);
    Comm1->setFlowControl(QSerialPort::NoFlowControl);
    if (!Comm1->open(QIODevice::ReadWrite)) {
        openFailed(PortErrorText::openFailure(Com_Port, Comm1->error(), Comm1->errorString()));
        return;
    }
    raiseModemLines();
    m_resConnessione.store(1);
    m_initFinished.store(true, std::memory_order_release);
    emit portOpened(true);
}

void Tarm_SER::openFailed(const QString &reason)
{
    {
        QMutexLocker locker(&m_lock);
        m_connectionError = reason;
    }
    m_portError = reason;
    m_resConnessione.store(0);
    m_initFinished.store(true, std::memory_order_release);
    emit portOpened(false);
}

void Tarm_SER::raiseModemLines()
{
    // A pseudo-terminal has no modem lines: the driver refuses, which is no failure to open.
    Comm1->setDataTerminalReady(true);
    Comm1->setRequestToSend(false);
    Comm1->clearError();
}

void Tarm_SER::closePort()
{
    if (Comm1)
        Comm1->close();
    QThread::msleep(m_settings.afterCloseMs);
    Comm1.reset();
}

void Tarm_SER::waitForWork()
{
    QMutexLocker locker(&m_lock);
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

bool Tarm_SER::isCurrentLocked(const Step &step) const
{
    return stato.load(std::memory_order_acquire) == step.state && m_generation.load() == step.generation;
}

bool Tarm_SER::isAborted(const Step &step) const
{
    return m_quit.load() || stato.load(std::memory_order_acquire) != step.state ||
           m_generation.load() != step.generation;
}

void Tarm_SER::finishLocked(LinkOutcome outcome, const QString &error)
{
    FileHandle.close();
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
    if (!m_portLost.load() && Comm1 && Comm1->isOpen())
        return false;
    finishLocked(LinkOutcome::PortLost, m_portError.isEmpty()
                                            ? QStringLiteral("The serial port %1 is not open").arg(Com_Port)
                                            : m_portError);
    return true;
}

void Tarm_SER::failureLocked(const Step &step, const QString &what)
{
    m_errorLastCommand.store(1);
    ++m_failuresInRow;
    if (m_failuresInRow >= m_settings.maxAttempts) {
        // Silence is told as the updater tells it while it retries: the likely causes with it.
        const QString problem =
            m_lastWaitUnanswered
                ? QStringLiteral(
                      "No answer from the device \u2014 is it in its boot loader? is this the right port?")
                : m_lastWaitProblem;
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
    m_retryAttemptToReport = m_failuresInRow + 1;
    m_retryAddressToReport = step.address;
    m_retryUnansweredToReport = m_lastWaitUnanswered;
    m_retryReasonToReport = m_lastWaitProblem;
}

bool Tarm_SER::takeStep(Step &step)
{
    QMutexLocker locker(&m_lock);
    step.state = stato.load(std::memory_order_acquire);
    if (step.state == Idle)
        return false;
    step.generation = m_generation.load();
    step.address = indice_memoria.load();
    step.memory = tipo_memoria.load();
    if (step.state == ResetRequest) {
        finishLocked(LinkOutcome::Completed);
        return false;
    }
    if (endIfPortLostLocked())
        return false;
    const bool rangeDone = step.address >= indice_memoria_end.load();
    switch (step.state) {
    case ReadBlocks:
    case EraseSectors:
        if (rangeDone) {
            finishLocked(LinkOutcome::Completed);
            return false;
        }
        return true;
    case WriteBlocks:
        if (rangeDone) {
            finishLocked(LinkOutcome::Completed);
            return false;
        }
        if (!Prev_Write_Error.load()) {
            buf_rd = QByteArray(int(MemoryMap::BlockSize), char(0xFF));
            const qint64 count = FileHandle.read(buf_rd.data(), MemoryMap::BlockSize);
            if (count < 0) {
                finishLocked(LinkOutcome::Failed, QStringLiteral("Cannot read %1: %2")
                                                      .arg(FileHandle.fileName(), FileHandle.errorString()));
                return false;
            }
            if (CRC_FW_Enable.load())
                CRC_FW_CRC.store(qint32(
                    FirmwareCheckRecord::addToSum(quint32(CRC_FW_CRC.load()), buf_rd.constData(), count)));
        }
        Prev_Write_Error.store(0);
        step.data = buf_rd;
        return true;
    case WriteCheckRecord:
        step.data = FirmwareCheckRecord{quint32(CRC_FW_Start.load()), quint32(CRC_FW_Stop.load()),
                                        quint32(CRC_FW_CRC.load())}
                        .toBytes();
        return true;
    default:
        return true;
    }
}

void Tarm_SER::runStep(Step &step)
{
    switch (step.state) {
    case ReadBlocks:
        readBlockStep(step);
        break;
    case WriteBlocks:
        writeBlockStep(step);
        break;
    case EraseExternal:
        eraseExternalStep(step);
        break;
    case EraseSectors:
        eraseSectorStep(step);
        break;
    case WriteCheckRecord:
        checkRecordStep(step);
        break;
    case StartApplication:
        startApplicationStep(step);
        break;
    case EnterBoot:
        enterBootStep(step);
        break;
    default: {
        QMutexLocker locker(&m_lock);
        if (isCurrentLocked(step))
            finishLocked(LinkOutcome::Failed, QStringLiteral("Unknown link state %1").arg(step.state));
        break;
    }
    }
}

void Tarm_SER::readBlockStep(Step &step)
{
    const bool ok = send_command(step.memory, step.address, BootFrames::ReadBlock, MemoryMap::BlockSize) &&
                    read_reply(step, int(MemoryMap::BlockSize));
    {
        QMutexLocker locker(&m_lock);
        if (!isCurrentLocked(step) || endIfPortLostLocked())
            return;
        if (ok) {
            if (FileHandle.write(m_reply) != m_reply.size() || !FileHandle.flush()) {
                finishLocked(LinkOutcome::Failed, QStringLiteral("Cannot write %1: %2")
                                                      .arg(FileHandle.fileName(), FileHandle.errorString()));
                return;
            }
            nciclo.fetch_add(1);
            indice_memoria.fetch_add(MemoryMap::BlockSize);
            m_failuresInRow = 0;
            return;
        }
        failureLocked(step, QStringLiteral("No valid answer to the read of the block at %1")
                                .arg(MemoryMap::addressText(step.address)));
    }
    settleLine();
    pause(m_settings.afterFailedReadMs, step);
}

void Tarm_SER::writeBlockStep(Step &step)
{
    const bool ok = send_data(step.memory, step.address, BootFrames::WriteBlock, step.data) && wait_ok(step);
    {
        QMutexLocker locker(&m_lock);
        if (!isCurrentLocked(step) || endIfPortLostLocked())
            return;
        if (ok) {
            nciclo.fetch_add(1);
            indice_memoria.fetch_add(MemoryMap::BlockSize);
            m_failuresInRow = 0;
            return;
        }
        Prev_Write_Error.store(1);
        failureLocked(step, QStringLiteral("No acknowledgement for the block at %1")
                                .arg(MemoryMap::addressText(step.address)));
    }
    settleLine();
}

void Tarm_SER::eraseExternalStep(Step &step)
{
    const bool ok = send_command(MemoryMap::ExternalMemory, 0, BootFrames::EraseExternal, 0) && wait_ok(step);
    if (!ok)
        settleLine();
    pause(m_settings.afterEraseExternalMs, step);
    QMutexLocker locker(&m_lock);
    if (!isCurrentLocked(step) || endIfPortLostLocked())
        return;
    if (ok)
        finishLocked(LinkOutcome::Completed);
    else
        finishLocked(LinkOutcome::Failed,
                     QStringLiteral("No acknowledgement for the erase of the external memory"));
}

void Tarm_SER::eraseSectorStep(Step &step)
{
    const bool ok =
        send_command(MemoryMap::ExternalMemory, step.address, BootFrames::EraseSector, 0) && wait_ok(step);
    {
        QMutexLocker locker(&m_lock);
        if (!isCurrentLocked(step) || endIfPortLostLocked())
            return;
        if (ok) {
            nciclo.fetch_add(1);
            indice_memoria.fetch_add(MemoryMap::SectorSize);
            m_failuresInRow = 0;
            return;
        }
        failureLocked(step, QStringLiteral("No acknowledgement for the erase of the sector at %1")
                                .arg(MemoryMap::addressText(step.address)));
    }
    settleLine();
}

void Tarm_SER::checkRecordStep(Step &step)
{
    step.address = MemoryMap::CheckRecordAddress;
    const bool ok = send_data(MemoryMap::ProgramMemory, MemoryMap::CheckRecordAddress,
                              BootFrames::WriteCheckRecord, step.data) &&
                    wait_ok(step);
    {
        QMutexLocker locker(&m_lock);
        if (!isCurrentLocked(step) || endIfPortLostLocked())
            return;
        if (ok) {
            finishLocked(LinkOutcome::Completed);
            return;
        }
        failureLocked(step, QStringLiteral("No acknowledgement for the firmware check record"));
    }
    settleLine();
}

void Tarm_SER::startApplicationStep(Step &step)
{
    purge();
    const bool ok = writeFrame(BootFrames::startApplicationFrame());
    QMutexLocker locker(&m_lock);
    if (!isCurrentLocked(step) || endIfPortLostLocked())
        return;
    if (ok)
        finishLocked(LinkOutcome::Completed);
    else
        finishLocked(LinkOutcome::Failed, QStringLiteral("The start frame could not be sent"));
}

void Tarm_SER::enterBootStep(Step &step)
{
    purge();
    const bool sent = writeFrame(BootFrames::enterBootFrame());
    Comm1->close();
    // The device restarts into its boot loader; the port is opened again afterwards whatever
    // happens meanwhile, so only an ending program shortens the pause.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < m_settings.enterBootReopenMs && !m_quit.load())
        QThread::msleep(10);
    const bool reopened = Comm1->open(QIODevice::ReadWrite);
    if (reopened) {
        raiseModemLines();
    } else {
        m_portError = PortErrorText::openFailure(Com_Port, Comm1->error(), Comm1->errorString());
        m_portLost.store(true);
        m_resConnessione.store(0);
    }
    QMutexLocker locker(&m_lock);
    if (!isCurrentLocked(step) || endIfPortLostLocked())
        return;
    if (sent)
        finishLocked(LinkOutcome::Completed);
    else
        finishLocked(LinkOutcome::Failed,
                     QStringLiteral("The frame asking for the boot loader could not be sent"));
}

// ---- Exchanges ----

bool Tarm_SER::portUsable() const
{
    return Comm1 && Comm1->isOpen() && !m_portLost.load();
}

void Tarm_SER::checkPortHealth()
{
    switch (Comm1->error()) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError:
        Comm1->clearError();
        return;
    default:
        break;
    }
    m_portError =
        QStringLiteral("The serial port %1 stopped working: %2 (check the cable and that the device is on)")
            .arg(Com_Port, Comm1->errorString());
    m_portLost.store(true);
    Comm1->close();
}

void Tarm_SER::purge()
{
    if (!portUsable())
        return;
    Comm1->clear(QSerialPort::AllDirections);
    checkPortHealth();
}

bool Tarm_SER::writeFrame(const QByteArray &frame)
{
    if (!portUsable())
        return false;
    noteTraffic(LinkTraffic::Sent, frame);
    if (Comm1->write(frame) != frame.size()) {
        checkPortHealth();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (Comm1->bytesToWrite() > 0 && portUsable()) {
        const qint64 left = m_settings.writeTimeoutMs - timer.elapsed();
        if (left <= 0)
            break;
        Comm1->waitForBytesWritten(int(left));
        checkPortHealth();
    }
    if (!portUsable())
        return false;
    const qint64 unsent = Comm1->bytesToWrite();
    m_bytesSent.fetch_add(frame.size() - unsent);
    if (unsent > 0) {
        Comm1->clear(QSerialPort::Output);
        return false;
    }
    return true;
}

bool Tarm_SER::send_command(qint32 memory, quint32 address, quint8 code, quint32 length)
{
    purge();
    return writeFrame(BootFrames::commandFrame(memory, address, code, length));
}

bool Tarm_SER::send_data(qint32 memory, quint32 address, quint8 code, const QByteArray &data)
{
    const QByteArray frame = BootFrames::dataFrame(memory, address, code, data);
    purge();
    return writeFrame(frame);
}

void Tarm_SER::waitForBytes(int timeoutMs)
{
    if (timeoutMs <= 0 || !portUsable())
        return;
    Comm1->waitForReadyRead(timeoutMs);
    checkPortHealth();
}

QByteArray Tarm_SER::take(qint64 most)
{
    const QByteArray bytes = Comm1->read(most);
    m_bytesReceived.fetch_add(bytes.size());
    if (!bytes.isEmpty())
        noteTraffic(LinkTraffic::Received, bytes);
    return bytes;
}

void Tarm_SER::discardQueued()
{
    if (portUsable() && Comm1->bytesAvailable() > 0)
        take(Comm1->bytesAvailable());
}

bool Tarm_SER::wait_ok(const Step &step)
{
    QElapsedTimer timer;
    timer.start();
    const int timeout = m_settings.acknowledgementTimeoutMs;
    qint64 lastCount = 0;
    m_lastWaitUnanswered = false;
    m_lastWaitProblem.clear();
    for (;;) {
        if (isAborted(step) || !portUsable())
            return false;
        const qint64 count = Comm1->bytesAvailable();
        const qint64 left = timeout - timer.elapsed();
        if (count == 0) {
            if (left <= 0) {
                m_lastWaitUnanswered = true;
                m_lastWaitProblem = QStringLiteral("no answer");
                noteTraffic(LinkTraffic::NoAnswer, {});
                return false;
            }
            waitForBytes(int(qMin<qint64>(m_settings.pollMs, left)));
            continue;
        }
        // Bytes still coming in: look again once the line has been quiet. A device that never
        // stops talking is cut off at the time-out.
        if (count != lastCount && left > 0) {
            lastCount = count;
            waitForBytes(m_settings.quietMs);
            continue;
        }
        const QByteArray answer = take(MostAcknowledgementBytes);
        discardQueued();
        const bool acknowledged = BootFrames::isAcknowledgement(answer);
        if (!acknowledged)
            m_lastWaitProblem = QStringLiteral("an answer that is no acknowledgement");
        return acknowledged;
    }
}

bool Tarm_SER::read_reply(const Step &step, int byteCount)
{
    NUMEROBYTELETTI.store(0);
    m_reply.clear();
    m_lastWaitUnanswered = false;
    m_lastWaitProblem.clear();
    const qint64 expected = ReplyDecoder::expectedLength(byteCount);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (isAborted(step) || !portUsable())
            return false;
        if (Comm1->bytesAvailable() >= expected) {
            const ReplyDecoder::Result reply = ReplyDecoder::decode(take(MostReplyBytes));
            discardQueued();
            m_reply = reply.data;
            NUMEROBYTELETTI.store(qint32(reply.data.size()));
            if (!reply.valid)
                m_lastWaitProblem = QStringLiteral("an answer with a bad checksum");
            return reply.valid;
        }
        const qint64 left = m_settings.replyTimeoutMs - timer.elapsed();
        if (left <= 0) {
            const qint64 received = Comm1->bytesAvailable();
            m_lastWaitUnanswered = received == 0;
            m_lastWaitProblem =
                m_lastWaitUnanswered
                    ? QStringLiteral("no answer")
                    : QStringLiteral("a short answer (%1 of %2 characters)").arg(received).arg(expected);
            discardQueued();
            noteTraffic(LinkTraffic::NoAnswer, {});
            return false;
        }
        waitForBytes(int(qMin<qint64>(m_settings.pollMs, left)));
    }
}

void Tarm_SER::settleLine()
{
    // Only an ending program or a closing link cuts this short: a cancelled or failed operation
    // may be followed by the next one at once, which must not receive this one's answer.
    const QDeadlineTimer limit(m_settings.settleLimitMs, Qt::PreciseTimer);
    QDeadlineTimer quiet(m_settings.settleQuietMs, Qt::PreciseTimer);
    while (!quiet.hasExpired() && !limit.hasExpired() && portUsable() && !m_quit.load() &&
           !m_closeRequested.load()) {
        if (Comm1->bytesAvailable() > 0) {
            take(Comm1->bytesAvailable());
            quiet.setRemainingTime(m_settings.settleQuietMs, Qt::PreciseTimer);
            continue;
        }
        const qint64 left = qMin(quiet.remainingTime(), limit.remainingTime());
        // Waits in short steps, so that a closing link is noticed soon.
        waitForBytes(int(qBound(qint64(1), left, qint64(50))));
    }
}

void Tarm_SER::pause(int ms, const Step &step)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !isAborted(step))
        QThread::msleep(quint64(qMin<qint64>(10, ms - timer.elapsed())));
}

void Tarm_SER::noteTraffic(LinkTraffic kind, const QByteArray &bytes)
{
    emit traffic(kind, bytes, QDateTime::currentMSecsSinceEpoch());
}
