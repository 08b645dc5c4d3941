#pragma once

#include "LanguageTable.h"
#include "LogWatch.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

// One analysis of a log on a worker thread, for a window that stays usable meanwhile: its
// progress, a cancel that ends it before the next line (finished() then gives the frames read up
// to there), and an abort that waits for the worker and gives no result. The result keeps the
// latest frames for the trace.
class LogWatchRun : public QObject {
    Q_OBJECT
public:
    explicit LogWatchRun(QObject *parent = nullptr);
    ~LogWatchRun() override;

    // The worker reads with its own copy of the language table.
    void start(const QString &path, const WatchPlan &plan, const LanguageTable &language,
               const QString &interfaceName);
    void cancel();
    void abort();
    bool isRunning() const { return m_thread != nullptr; }
    // The part of the log read, 0 to 1.
    double progress() const;
    QString path() const { return m_path; }

signals:
    void finished(const LogWatch::Result &result);

private:
    void threadEnded();

    std::unique_ptr<QThread> m_thread;
    LogWatch::Result m_result;
    QString m_path;
    LanguageTable m_language;
    std::atomic<bool> m_cancel{false};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytesTotal{0};
};
