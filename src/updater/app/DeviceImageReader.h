#pragma once

#include "LinkCounters.h"
#include "LinkSession.h"
#include "LinkSettings.h"
#include "LinkTraffic.h"
#include "ReadImageResult.h"
#include "UpdateTiming.h"

#include <QByteArray>
#include <QObject>
#include <QTemporaryDir>
#include <functional>

// Reads the configuration image out of a device's boot loader: opens the port as the automatic
// update does (and makes its pause after Init), reads bank 1 (2048 bytes at 0x68000), checks it,
// reads as many 32-byte records of bank 2 (at 0x50000) as bank 1 counts, writes bank1.bin and
// bank2.bin into the folder (each replaced whole), optionally starts the device application,
// and closes the port. Nothing is written unless both banks were read and bank 1 is a
// configuration.
//
// Driven by timers on the owner's thread; it never blocks.
class DeviceImageReader : public QObject {
    Q_OBJECT
public:
    DeviceImageReader(const QString &port, const QString &folder, QObject *parent = nullptr);
    ~DeviceImageReader() override;

    // Before start().
    void setTiming(const UpdateTiming &timing) { m_session.setTiming(timing); }
    void setLinkSettings(const LinkSettings &settings) { m_session.setLinkSettings(settings); }
    void setStartApplication(bool start) { m_startApplication = start; }

    void start();
    // Stops the transfer under way, closes the port, writes nothing; finished(Cancelled) follows.
    void cancel();

    LinkCounters counters() const;
    quint32 recordCount() const { return m_recordCount; }
    QString bank1Path() const { return m_bank1Path; }
    QString bank2Path() const { return m_bank2Path; }

signals:
    // One step began or ended: "INIT: OK", "BANK 1: Read in Progress..."; failure marks bad news.
    void step(const QString &line, bool failure);
    void progress(qint64 done, qint64 total);
    void retrying(quint32 address, int attempt, int maxAttempts, bool unanswered, const QString &reason);
    void traffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);
    void finished(ReadImageResult::Kind result);

private:
    using Next = std::function<void()>;

    void after(int ms, Next next);
    void linkOpened(const QString &problem);
    void readBank(int bank, quint32 length, Next next);
    void bank1Read();
    void bank2Read();
    bool takeBank(int bank, quint32 length, QByteArray &bytes);
    void writeFiles();
    void startApplication();
    void end(ReadImageResult::Kind result, const QString &why = {});
    void closeLink();

    QString m_port;
    QString m_folder;
    bool m_startApplication = false;
    LinkSession m_session;
    QTemporaryDir m_scratch;
    QByteArray m_bank1;
    QByteArray m_bank2;
    quint32 m_recordCount = 0;
    QString m_bank1Path;
    QString m_bank2Path;
    ReadImageResult::Kind m_result = ReadImageResult::Success;
    bool m_running = false;
    bool m_ending = false;
};
