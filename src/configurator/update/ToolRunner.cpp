/*
 * Wraps one QProcess and turns its output into outputLine signals and its end into finished. Each
 * start replaces the process and empties m_pending, the buffer for a line not yet complete.
 */
#include "ToolRunner.h"

ToolRunner::ToolRunner(QObject *parent) : QObject(parent) {}

ToolRunner::~ToolRunner()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Disconnected first, so that the kill does not emit finished from an object being
        // destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

void ToolRunner::start(const QString &program, const QStringList &arguments)
{
    m_process = std::make_unique<QProcess>();
    m_pending.clear();
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &ToolRunner::readOutput);
    connect(m_process.get(), &QProcess::finished, this, &ToolRunner::ended);
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished signal when the start fails; a crash does send one and is
        // reported by ended.
        if (error == QProcess::FailedToStart)
            emit finished(-1, QString(), m_process->errorString());
    });
    m_process->start(program, arguments);
}

void ToolRunner::stop()
{
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

void ToolRunner::readOutput()
{
    m_pending += m_process->readAllStandardOutput();
    qsizetype end = 0;
    // With "10\n2" pending, "10" is sent and "2" waits for its line end.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        emit outputLine(QString::fromLocal8Bit(m_pending.left(end)).trimmed());
        m_pending.remove(0, end + 1);
    }
}

void ToolRunner::ended()
{
    readOutput();
    const QString errorOutput = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
    if (m_process->exitStatus() != QProcess::NormalExit)
        emit finished(-1, errorOutput, m_process->errorString());
    else
        emit finished(m_process->exitCode(), errorOutput, QString());
}
