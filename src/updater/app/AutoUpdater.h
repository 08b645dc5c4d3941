#pragma once

#include "LinkCounters.h"
#include "LinkSession.h"
#include "LinkSettings.h"
#include "LinkTraffic.h"
#include "StatusText.h"
#include "UpdateCommandLine.h"
#include "UpdateResult.h"
#include "UpdateStory.h"
#include "UpdateTiming.h"
#include "UpdaterTexts.h"

#include <QObject>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>

class Tarm_SER;

// The automatic update (Auto_Update): opens the port through the link, writes the firmware and
// its check record, writes the two configuration image files, reads each back and compares it
// when asked, starts the device application when every requested part succeeded, and closes
// the link.
//
// It runs on the thread that owns it, driven by timers, and never blocks: a window stays live
// and a terminal program just runs its event loop. Everything it does is reported through the
// signals; a window and a terminal front end both connect to them.
class AutoUpdater : public QObject {
    Q_OBJECT
public:
    explicit AutoUpdater(const UpdateCommandLine &fields, QObject *parent = nullptr);
    // A run still under way is cancelled: the link is stopped and its read-back file removed.
    ~AutoUpdater() override;

    // Before start().
    void setTiming(const UpdateTiming &timing) { m_session.setTiming(timing); }
    void setLinkSettings(const LinkSettings &settings) { m_session.setLinkSettings(settings); }

    // Starts the sequence; finished() follows, also when nothing was requested (then at once and
    // without touching the port).
    void start();
    // Stops the transfer under way, removes its read-back file, closes the link and ends the run
    // with UpdateResult::Cancelled.
    void cancel();
    bool isRunning() const { return m_running; }

    const UpdateCommandLine &fields() const { return m_fields; }
    int status(int row) const { return m_codes.at(size_t(row)); }
    bool applicationStarted() const { return m_applicationStarted; }
    // The traffic of the link so far (zeros before the port was opened).
    LinkCounters counters() const;
    // The link of this run, once created; for a window that wants to show its fields.
    Tarm_SER *link() const;

signals:
    // A status line changed: row (StatusText::Row), its code and text.
    void statusChanged(int row, int code, const QString &text);
    // Why a line shows a failure, in words a person can act on (the system's reason included).
    void statusDetail(int row, const QString &detail);
    // Progress of the transfer under way, in bytes; total 0 when nothing is being transferred.
    void progress(qint64 done, qint64 total);
    // A block (or the check record) failed and is tried again; unanswered when the device sent
    // nothing at all.
    void retrying(int row, quint32 address, int attempt, int maxAttempts, bool unanswered);
    // The line under the status lines: the port in use, a device that does not answer, the
    // reason of a failure (failure true).
    void detailChanged(const QString &text, bool failure);
    // How the run ended, in a sentence or three; right before finished().
    void verdict(const QString &text, bool success);
    // Every frame sent and every answer taken, for a trace.
    void traffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);
    void finished(UpdateResult::Kind result);

private:
    using Step = std::function<void()>;

    void setStatus(int row, int code);
    void showDetail(const QString &text, bool failure);
    void onRetry(quint32 address, int attempt, int maxAttempts, bool unanswered);
    void fail(int row, int code, const QString &detail);
    const UpdateTiming &timing() const { return m_session.timing(); }
    void after(int ms, Step next);
    void whenTransferEnds(int row, Step next);

    void openLink();
    void linkOpened(const QString &problem);
    void writeFirmware();
    void firmwareWritten();
    void writeCheckRecord();
    void checkRecordWritten();
    void readFirmwareBack();
    void firmwareReadBack();
    void firmwareDone();
    void writeImage(int bank);
    // Both image files exist and belong together; otherwise the image row shows why.
    // True for a regular file; otherwise the row fails: "not found" when nothing has the name,
    // "Error" with the reason when something that is no file (a FIFO, a device) has it.
    bool inputFileUsable(int row, const QString &file, UpdaterTexts::Id missing);
    // True once anything came back from the device on this run's port.
    bool deviceHasAnswered() const;
    // The port line, with what the run waits for until the device first answered.
    QString portDetail() const;
    bool imagePairUsable();
    void imageWritten(int bank);
    void readImageBack(int bank);
    void imageReadBack(int bank);
    void imageDone();
    void startApplication();
    void startFrameFailed(const QString &reason);
    void beginClose();
    void closeLink(int pauseMs = 0);
    void finish();
    UpdateResult::Kind result() const;

    bool transferFailed(int row);
    bool readBackMatches(int row, const QString &written);
    void removeReadBackFile();
    // Where a read-back named name goes: a private temporary folder of this updater.
    QString privateReadBackFile(const QString &name);
    QString refusal(int answer, const QString &file) const;
    // Why the file does not fit the program memory area of the section; empty when it does.
    static QString sizeProblem(const QString &file, quint8 section);
    QString bankFile(int bank) const;

    UpdateCommandLine m_fields;
    LinkSession m_session;
    std::array<int, StatusText::RowCount> m_codes{};
    UpdateStory m_story;
    QString m_portLine;
    int m_activeRow = StatusText::Init;
    quint32 m_length = 0;
    QString m_readBackFile;
    std::unique_ptr<QTemporaryDir> m_readBackFolder;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_applicationStarted = false;
};
