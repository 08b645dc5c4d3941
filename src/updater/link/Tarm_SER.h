#pragma once

#include "LinkCounters.h"
#include "LinkOutcome.h"
#include "LinkSettings.h"
#include "LinkTraffic.h"
#include "MemoryMap.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <memory>

class QSerialPort;

// The updater's connection to the device's boot loader: a worker thread that owns the serial
// port and carries out one request at a time.
//
// The caller sets Com_Port (and the settings), then calls start(); the thread opens the port and
// reports it through res_connessione() and portOpened(). Requests are made on the caller's
// thread; each sets the operation's fields and then stato, and returns at once with 1
// (accepted), -1 (the link is busy or closed, nothing changed) or -2 (the file, or the memory
// area, cannot be used). stato goes back to 0 when the operation ends; outcome() then tells how.
//
// stato is the hand-over point between the threads (release on store, acquire on load). The
// progress fields may be read at any time and may be one block stale. All file access and every
// move of indice_memoria happens under a lock that blocca_operazioni() takes as well, so once a
// cancel returns the thread neither touches the file nor moves indice_memoria again.
class Tarm_SER : public QThread {
    Q_OBJECT
public:
    // Values of stato.
    static constexpr qint32 Idle = 0;
    static constexpr qint32 EraseExternal = 4;
    static constexpr qint32 ReadBlocks = 5;
    static constexpr qint32 WriteBlocks = 6;
    static constexpr qint32 ResetRequest = 7;
    static constexpr qint32 WriteCheckRecord = 26;
    static constexpr qint32 EnterBoot = 40;
    static constexpr qint32 StartApplication = 41;
    static constexpr qint32 EraseSectors = 99;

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

    // 1 once the port opened, 0 before and when opening failed.
    qint32 res_connessione() const { return m_resConnessione.load(); }
    // 0 when a request is accepted; 1 once an exchange of the operation failed.
    quint8 ErrorLastCommand() const { return m_errorLastCommand.load(); }
    // True once the thread has tried to open the port.
    bool initFinished() const { return m_initFinished.load(std::memory_order_acquire); }
    // Why the port could not be opened, with the system's reason.
    QString connectionError() const;
    LinkOutcome outcome() const { return LinkOutcome(m_outcome.load(std::memory_order_acquire)); }
    // Why the last operation failed; empty when it did not.
    QString lastError() const;
    LinkCounters counters() const;

    // Requests. section is the memory area, Dim a read length (0: the whole area) or, for
    // writes, receives the file's length.
    int read_mem_prg(quint8 section, quint32 Dim);
    int read_mem_ext(quint8 section, quint32 Dim);
    int write_mem_prg(quint8 section, quint32 &Dim);
    int write_mem_ext(quint8 section, quint32 &Dim);
    int del_mem_ext();
    int erase_ext_mem();
    int write_CRC_FW();
    int reset_scheda();
    int Go_To_App();
    int Go_To_Boot();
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
    struct Step {
        qint32 state = Idle;
        quint64 generation = 0;
        quint32 address = 0;
        qint32 memory = 0;
        QByteArray data;
    };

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
    void finishLocked(LinkOutcome outcome, const QString &error = QString());
    void failureLocked(const Step &step, const QString &what);
    bool isCurrentLocked(const Step &step) const;
    bool isAborted(const Step &step) const;

    void init_SER();
    void closePort();
    void waitForWork();
    bool takeStep(Step &step);
    void runStep(Step &step);
    void readBlockStep(Step &step);
    void writeBlockStep(Step &step);
    void eraseExternalStep(Step &step);
    void eraseSectorStep(Step &step);
    void checkRecordStep(Step &step);
    void startApplicationStep(Step &step);
    void enterBootStep(Step &step);
    bool endIfPortLostLocked();
    void reportPending();

    // Exchanges on the port, on the link's thread only.
    bool portUsable() const;
    void purge();
    bool writeFrame(const QByteArray &frame);
    bool send_command(qint32 memory, quint32 address, quint8 code, quint32 length);
    bool send_data(qint32 memory, quint32 address, quint8 code, const QByteArray &data);
    bool wait_ok(const Step &step);
    bool read_reply(const Step &step, int byteCount);
    void waitForBytes(int timeoutMs);
    void checkPortHealth();
    void openFailed(const QString &reason);
    void raiseModemLines();
    QByteArray take(qint64 most);
    void discardQueued();
    void pause(int ms, const Step &step);
    void settleLine();
    void noteTraffic(LinkTraffic kind, const QByteArray &bytes);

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
    // The last wait for an answer ended without a single byte.
    bool m_lastWaitUnanswered = false;
    // What was wrong with the last answer waited for, in a few words.
    QString m_lastWaitProblem;

    std::atomic<qint32> m_resConnessione{0};
    std::atomic<quint8> m_errorLastCommand{0};
    std::atomic<int> m_outcome{int(LinkOutcome::None)};
    std::atomic<bool> m_initFinished{false};
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_closeRequested{false};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_portLost{false};
    std::atomic<qint64> m_bytesSent{0};
    std::atomic<qint64> m_bytesReceived{0};
    std::atomic<qint64> m_retries{0};

    // Owned by the link's thread from init_SER until the port is closed.
    std::unique_ptr<QSerialPort> Comm1;
    QString m_portError;
    // The block being written; sent again unchanged after a failed attempt.
    QByteArray buf_rd;
    // Data decoded from the last reply.
    QByteArray m_reply;
};
