#include "LogWatchRun.h"

#include <QThread>

#include <utility>

LogWatchRun::LogWatchRun(QObject *parent) : QObject(parent) {}

LogWatchRun::~LogWatchRun()
{
    abort();
}

void LogWatchRun::start(const QString &path, const WatchPlan &plan, const LanguageTable &language,
                        const QString &interfaceName)
{
    abort();
    m_path = path;
    m_language = language;
    m_cancel = false;
    m_bytesRead = 0;
    m_bytesTotal = 0;
    CandumpReader::Control control;
    control.cancel = &m_cancel;
    control.progress = [this](qint64 bytesRead, qint64 bytesTotal) {
        m_bytesRead = bytesRead;
        m_bytesTotal = bytesTotal;
    };
    m_thread.reset(QThread::create([this, path, plan, control, interfaceName] {
        m_result = LogWatch::analyse(path, plan, m_language, control, interfaceName, LogWatch::Trace::Kept);
    }));
    connect(m_thread.get(), &QThread::finished, this, &LogWatchRun::threadEnded);
    m_thread->start();
}

void LogWatchRun::cancel()
{
    m_cancel = true;
}

void LogWatchRun::abort()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->disconnect(this);
    m_thread->wait();
    m_thread.reset();
    m_result = {};
}

double LogWatchRun::progress() const
{
    const qint64 total = m_bytesTotal;
    return total > 0 ? double(m_bytesRead) / double(total) : 0;
}

void LogWatchRun::threadEnded()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
    emit finished(std::exchange(m_result, {}));
}
