#pragma once

#include "BootPort.h"
#include "BootSteps.h"
#include "LinkCounters.h"
#include "LinkOutcome.h"
#include "LinkSettings.h"
#include "LinkState.h"
#include "LinkStep.h"
#include "LinkTraffic.h"
#include "MemoryMap.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

// The updater's connection to the device's boot loader: a worker thread that carries out one
// request at a time over the serial port.
//
// Three pieces: BootPort owns the port and exchanges bytes (a frame out, an acknowledgement or a
// data reply back); BootSteps knows each step of an operation (which frame, which answer); this
// class takes the requests, hands each step to the thread loop and ends it.
//
// The caller sets Com_Port (and the settings), then calls start(); the thread opens the port and
// reports it through res_connessione() and portOpened(). Requests are made on the caller's
// thread; each sets the operation's fields and then stato, and returns at once with 1
// (accepted), -1 (the link is busy or closed, nothing changed) or -2 (the file, or the memory
// area, cannot be used). stato goes back to Idle when the operation ends; outcome() then tells how.
//
// stato is the hand-over point between the threads (release on store, acquire on load). The
// progress fields may be read at any time and may be one block stale. All file access and every
// move of indice_memoria happens under a lock that blocca_operazioni() takes as well, so once a
// cancel returns the thread neither touches the file nor moves indice_memoria again.
//
// What the link's Italian names mean:
//   stato                  state: the operation under way (LinkState), Idle when none
//   nciclo                 cycle: blocks or sectors done in the current operation
//   indice_memoria         memory index: device address of the next block or sector;
//                          _start and _end: the operation's first and end (exclusive) address
//   tipo_memoria           memory type: 0 program memory, 1 external memory
//   CRC_FW_Start/_Stop/_CRC/_Enable
//                          the firmware check record: range and byte sum of the last firmware write
//   Prev_Write_Error       previous write error: the next pass sends the same block again
//   NUMEROBYTELETTI        number of bytes read: decoded from the last data reply
//   res_connessione        connection result: 1 once the port opened
//   ErrorLastCommand       1 once an exchange of the current operation failed
//   buf_rd                 read buffer: the block being written
//   Comm1, init_SER, Close_SER
//                          the port object (in BootPort), opening it, closing it
//   send_command, send_data, wait_ok, read_reply
//                          the exchanges on the port (BootPort)
//   read_mem_prg/_ext, write_mem_prg/_ext
//                          read or write program / external memory
//   del_mem_ext            delete (erase) the whole external memory
//   erase_ext_mem          erase the external memory's sectors that a file covers
//   write_CRC_FW           write the firmware check record
//   reset_scheda           reset the board's request state (nothing is sent)
//   Go_To_App, Go_To_Boot  start the application; ask the application for the boot loader
//   blocca_operazioni      block (cancel) the operations
class Tarm_SER : public QThread {
    Q_OBJECT
public:
    // Values of stato.
    static constexpr qint32 Idle = LinkState::Idle;
    static constexpr qint32 EraseExternal = LinkState::EraseExternal;
    static constexpr qint32 ReadBlocks = LinkState::ReadBlocks;
    static constexpr qint32 WriteBlocks = LinkState::WriteBlocks;
    static constexpr qint32 ResetRequest = LinkState::ResetRequest;
    static constexpr qint32 WriteCheckRecord = LinkState::WriteCheckRecord;
    static constexpr qint32 EnterBoot = LinkState::EnterBoot;
    static constexpr qint32 StartApplication = LinkState::StartApplication;
    static constexpr qint32 EraseSectors = LinkState::EraseSectors;

    explicit Tarm_SER(QObject *parent = nullptr);
    // Cancels whatever runs, closes the port and ends the thread.
    ~Tarm_SER() override;

    // Set before start(): the serial device, used as given (\\.\COM3, /dev/ttyUSB0, a
    // pseudo-terminal...).
    QString Com_Port;
    void setSettings(const LinkSettings &settings);
    LinkSettings settings() const { return m_settings; }

    // The file of the next request; set on the caller's thread before the request.
    QString filename;

    std::atomic<qint32> stato{Idle};
    std::atomic<qint32> nciclo{0};
    std::atomic<quint32> indice_memoria{0};
    std::atomic<quint32> indice_memoria_start{0};
    std::atomic<quint32> indice_memoria_end{0};
    std::atomic<qint32> tipo_memoria{0};
    std::atomic<qint32> CRC_FW_Start{0};
    std::atomic<qint32> CRC_FW_Stop{0};
    std::atomic<qint32> CRC_FW_CRC{0};
    std::atomic<bool> CRC_FW_Enable{false};
    std::atomic<qint32> Prev_Write_Error{0};
    std::atomic<qint32> NUMEROBYTELETTI{0};

    // No operation under way: the next request will be taken.
    bool isIdle() const { return stato.load(std::memory_order_acquire) == Idle; }
    // 1 once the port opened, 0 before and when opening (or opening again) failed.
    qint32 res_connessione() const { return m_port.isConnected() ? 1 : 0; }
    // 0 when a request is accepted; 1 once an exchange of the operation failed.
    quint8 ErrorLastCommand() const { return m_errorLastCommand.load(); }
    // True once the thread has tried to open the port.
    bool initFinished() const { return m_initFinished.load(std::memory_order_acquire); }
    // Why the port could not be opened, with the system's reason.
    QString connectionError() const;
    // True once init found the port refused by the system (permission, another program).
    bool portRefused() const { return m_initFinished.load(std::memory_order_acquire) && m_port.wasRefused(); }
    LinkOutcome outcome() const { return LinkOutcome(m_outcome.load(std::memory_order_acquire)); }
    // Why the last operation failed; empty when it did not.
    QString lastError() const;
    LinkCounters counters() const;

    // Requests. section is the memory area, Dim a read length (0: the whole area) or, for
    // writes, receives the file's length.
    int read_mem_prg(quint8 section, quint32 Dim)
    {
        return requestRead(MemoryMap::ProgramMemory, section, Dim);
    }
    int read_mem_ext(quint8 section, quint32 Dim)
    {
        return requestRead(MemoryMap::ExternalMemory, section, Dim);
    }
    int write_mem_prg(quint8 section, quint32 &Dim)
    {
        return requestWrite(MemoryMap::ProgramMemory, section, Dim);
    }
    int write_mem_ext(quint8 section, quint32 &Dim)
    {
        return requestWrite(MemoryMap::ExternalMemory, section, Dim);
    }
    int del_mem_ext() { return requestPlain(EraseExternal, MemoryMap::ExternalMemory); }
    int erase_ext_mem();
    int write_CRC_FW() { return requestPlain(WriteCheckRecord, MemoryMap::ProgramMemory); }
    int reset_scheda() { return requestPlain(ResetRequest, -1); }
    int Go_To_App() { return requestPlain(StartApplication, MemoryMap::ProgramMemory); }
    int Go_To_Boot() { return requestPlain(EnterBoot, -1); }
    // Cancel: stato back to 0 and the file closed, keeping what was written to it; returns 0.
    int blocca_operazioni();

    // Cancels what runs and has the thread close the port; later requests are refused.
    void Close_SER();
    bool isClosed() const { return m_closed.load(std::memory_order_acquire); }

signals:
    void portOpened(bool opened);
    // An exchange failed and is tried again: attempt of maxAttempts, for the given address;
    // unanswered when the device sent nothing at all; reason says what was wrong with the answer
    // ("no answer", "a short answer (12 of 514 characters)", "an answer with a bad checksum" …).
    void retrying(quint32 address, int attempt, int maxAttempts, bool unanswered, const QString &reason);
    void traffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);
    void operationEnded(LinkOutcome outcome);
    void closed();

protected:
    void run() override;

private:
    int requestRead(qint32 memory, quint8 section, quint32 dim);
    int requestWrite(qint32 memory, quint8 section, quint32 &dim);
    // Checks a transfer request and opens its file: 1 with the area set, -1 while busy, -2 for an
    // area outside the map or a file that cannot be opened.
    int prepareTransferLocked(qint32 memory, quint8 section, QIODevice::OpenMode mode, MemoryMap::Area &area);
    int requestPlain(qint32 state, qint32 memory);
    bool acceptsRequestLocked() const;
    void beginOperationLocked(qint32 state);
    // The memory and address range of the operation about to begin; the transfer starts at first.
    void setRangeLocked(qint32 memory, quint32 first, quint32 end);

    // The link's thread.
    void init_SER();
    void waitForWork();
    bool takeStep(LinkStep &step);
    bool takeBlockLocked(LinkStep &step);
    void runStep(LinkStep &step);
    // A repeated step ends by moving on, by completing its operation, or by a failure that is
    // tried again until the attempts run out; a single step completes or fails its operation.
    void endRepeatedStep(const LinkStep &step, const StepResult &result);
    void endSingleStep(const LinkStep &step, const StepResult &result);
    bool appendToFileLocked(const QByteArray &block);
    void finishLocked(LinkOutcome outcome, const QString &error = QString());
    void failureLocked(const LinkStep &step, const QString &what);
    bool endIfPortLostLocked();
    bool isCurrentLocked(const LinkStep &step) const;
    bool isAborted(const LinkStep &step) const;
    void reportPending();

    LinkSettings m_settings;

    mutable QMutex m_lock;
    QWaitCondition m_wake;
    QFile FileHandle;
    std::atomic<quint64> m_generation{0};
    int m_failuresInRow = 0;
    QString m_lastError;
    QString m_connectionError;
    // Signals the link's thread owes once the lock is released.
    bool m_endToReport = false;
    LinkOutcome m_endedOutcome = LinkOutcome::None;
    int m_retryAttemptToReport = 0;
    quint32 m_retryAddressToReport = 0;
    bool m_retryUnansweredToReport = false;
    QString m_retryReasonToReport;

    std::atomic<quint8> m_errorLastCommand{0};
    std::atomic<int> m_outcome{int(LinkOutcome::None)};
    std::atomic<bool> m_initFinished{false};
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_closeRequested{false};
    std::atomic<bool> m_closed{false};
    std::atomic<qint64> m_retries{0};

    // The block being written; sent again unchanged after a failed attempt.
    QByteArray buf_rd;
    // The port belongs to the link's thread from init_SER until it is closed.
    BootPort m_port;
    BootSteps m_steps;
};
