#pragma once

#include "LinkCounters.h"
#include "UpdateResult.h"

#include <QObject>
#include <QString>

class AutoUpdater;

// Prints what an automatic update does: status changes ("INIT: OK"), progress (a bar redrawn in
// place on a terminal, a line every 10 % otherwise), repeated blocks and the closing summary.
// Normal output goes to stdout, failures to stderr; quiet mode prints failures only.
class ConsoleReport : public QObject {
    Q_OBJECT
public:
    ConsoleReport(AutoUpdater &updater, bool quiet, bool terminal, QObject *parent = nullptr);

    // "Sent 1,234 bytes, received 567 bytes in 2.3 s (5.4 kbit/s), 0 retries"
    static QString summary(const LinkCounters &counters, qint64 elapsedMs);
    void printSummary(const LinkCounters &counters, qint64 elapsedMs, UpdateResult::Kind result);

private:
    void onStatus(int row, int code, const QString &text);
    void onDetail(int row, const QString &detail);
    void onProgress(qint64 done, qint64 total);
    void onRetry(int row, quint32 address, int attempt, int maxAttempts);
    void out(const QString &line);
    void err(const QString &line);
    void endBar();

    bool m_quiet;
    bool m_terminal;
    bool m_barShown = false;
    int m_row = 0;
    int m_lastPercent = -1;
};
