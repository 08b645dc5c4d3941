#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// bootloader-sim run for one test: a pseudo-terminal behind FOLDER/ttySIM, its memories and
// frame log dumped into FOLDER/dump when it is stopped.
class SimDevice {
public:
    explicit SimDevice(const QString &folder);
    ~SimDevice();
    SimDevice(const SimDevice &) = delete;
    SimDevice &operator=(const SimDevice &) = delete;

    // Starts the simulator with extra options (--fault, --baud...) and waits for "ready".
    bool start(const QStringList &options = {});
    // Stops it and reads its dump; false when it did not end cleanly.
    bool stop();
    QString port() const;
    QString problem() const { return m_problem; }

    // After stop(): program memory and the frames received, in order, without their CR.
    QByteArray program(quint32 address, int length) const;
    QList<QJsonObject> log() const { return m_log; }
    QStringList frames() const;

    static QString binary();
    // What each frame does, in short ("W fw", "R b1", "record", "start"), repeats collapsed.
    static QStringList frameKinds(const QStringList &frames);

private:
    QString m_folder;
    QProcess m_process;
    QString m_problem;
    QByteArray m_program;
    QList<QJsonObject> m_log;
};
