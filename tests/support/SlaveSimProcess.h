#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// modbus-slave-sim run for a test or the benchmark: a pseudo-terminal behind FOLDER/ttyMODBUS,
// and the requests it logged, each with its time.
class SlaveSimProcess {
public:
    explicit SlaveSimProcess(const QString &folder);
    ~SlaveSimProcess();
    SlaveSimProcess(const SlaveSimProcess &) = delete;
    SlaveSimProcess &operator=(const SlaveSimProcess &) = delete;

    // Starts the simulator with options (--baud, --slave, faults...) and waits for "ready".
    bool start(const QStringList &options);
    // Ends it normally (false when it did not end in time); its log is read either way.
    bool stop();
    // Ends it at once, as a pulled adapter ends a line: the port goes away.
    void kill();
    QString port() const;
    QString problem() const { return m_problem; }
    // The requests logged so far: slave, function, address, count, reply, ms.
    QList<QJsonObject> log();

    static QString binary();

private:
    QString m_folder;
    QProcess m_process;
    QString m_problem;
    QByteArray m_output;
};
