#pragma once

#include "LinkCounters.h"
#include "UpdateResult.h"

#include <QObject>
#include <QString>

class AutoUpdater;

// Prints what an automatic update does: status changes ("INIT: OK"), progress (a bar redrawn in
// place on a terminal, a line every 10 % otherwise), repeated blocks and the result.
// Normal output goes to stdout, failures to stderr; quiet mode prints failures only.
class ConsoleReport : public QObject {
    Q_OBJECT
public:
    // 'columns' is the terminal's width; the progress bar fits in it.
    ConsoleReport(AutoUpdater &updater, bool quiet, bool terminal, int columns = 80,
                  QObject *parent = nullptr);

    // The progress line drawn in place on a terminal, no wider than columns - 1.
    static QString progressLine(qint64 done, qint64 total, int columns);
    // The width of the terminal on stdout; 80 when it cannot be told.
    static int terminalColumns();

    // "Sent 1,234 bytes, received 567 bytes in 2.3 s (5.4 kbit/s), 0 retries"
    static QString summary(const LinkCounters &counters, qint64 elapsedMs);
    // Whether anything went over the line: a port that never opened carried nothing.
    static bool carriedTraffic(const LinkCounters &counters);
    // The result, and on failure the updater's verdict on stderr.
    void printResult(UpdateResult::Kind result);
    // A line on stdout below the progress bar; none in quiet mode.
    void out(const QString &line);

private:
    void onStatus(int row, int code, const QString &text);
    void onDetail(int row, const QString &detail);
    void onProgress(qint64 done, qint64 total);
    void onRetry(int row, quint32 address, int attempt, int maxAttempts, bool unanswered);
    void err(const QString &line);
    void endBar();

    bool m_quiet;
    bool m_terminal;
    int m_columns;
    QString m_verdict;
    bool m_barShown = false;
    int m_row = 0;
    int m_lastPercent = -1;
};
