/*
 * Runs the simulator as a child process and gathers its standard output in one growing buffer.
 * start() looks in that buffer for the ready mark, stop() and kill() add what was left in the
 * pipe, and log() parses the whole of it. Each call of log() therefore returns the requests from
 * the beginning, also after the process has ended.
 */
#include "SlaveSimProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>

SlaveSimProcess::SlaveSimProcess(const QString &folder) : m_folder(folder) {}

SlaveSimProcess::~SlaveSimProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

QString SlaveSimProcess::binary()
{
    const QString folder = qEnvironmentVariable("GW_BIN_DIR");
    // Without GW_BIN_DIR the simulator is looked for in the current folder.
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(QStringLiteral("modbus-slave-sim"));
}

QString SlaveSimProcess::port() const
{
    return QDir(m_folder).filePath(QStringLiteral("ttyMODBUS"));
}

bool SlaveSimProcess::start(const QStringList &options)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(binary(), QStringList{QStringLiteral("--link"), port()} + options);
    if (!m_process.waitForStarted(5000)) {
        m_problem = QStringLiteral("cannot start %1: %2").arg(binary(), m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // The whole buffer is searched, so a "ready" split over two reads is still found. An early
    // exit of the process ends the wait too.
    while (!m_output.contains("ready") && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        m_output += m_process.readAllStandardOutput();
    }
    if (!m_output.contains("ready")) {
        m_problem =
            QStringLiteral("no ready line: %1").arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        return false;
    }
    return true;
}

bool SlaveSimProcess::stop()
{
    m_process.terminate();
    const bool ended = m_process.waitForFinished(10000);
    if (!ended) {
        m_problem = QStringLiteral("the simulator did not end");
        m_process.kill();
        m_process.waitForFinished(1000);
    }
    m_output += m_process.readAllStandardOutput();
    return ended;
}

void SlaveSimProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
    m_output += m_process.readAllStandardOutput();
}

QList<QJsonObject> SlaveSimProcess::log()
{
    // Lines still in the pipe: read until it stays quiet for a moment.
    if (m_process.state() == QProcess::Running) {
        // Each arrival starts a new wait of 100 ms, so the loop ends at the first pause of that
        // length.
        while (m_process.waitForReadyRead(100))
            m_output += m_process.readAllStandardOutput();
        m_output += m_process.readAllStandardOutput();
    }
    QList<QJsonObject> entries;
    for (const QByteArray &line : m_output.split('\n')) {
        // Lines that are not JSON objects, such as the ready line, are passed over.
        if (line.startsWith('{'))
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}
