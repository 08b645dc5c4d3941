/*
 * Turns the updater's signals into console text. A status change sets the row that later progress
 * is reported under, because the progress signal carries none. Lines pass through out() or err(),
 * which first end a progress bar still on the screen, so that no text is appended to the bar. The
 * verdict is kept aside until printResult() tells how the run ended.
 */
#include "ConsoleReport.h"

#include "AutoUpdater.h"
#include "MemoryMap.h"
#include "PlatformConsole.h"
#include "UpdateStory.h"

#include <QLocale>
#include <cstdio>

namespace {

constexpr int LongestBar = 30;
constexpr int ShortestBar = 5;

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

ConsoleReport::ConsoleReport(AutoUpdater &updater, bool quiet, bool terminal, int columns, QObject *parent)
    : QObject(parent), m_quiet(quiet), m_terminal(terminal), m_columns(columns)
{
    connect(&updater, &AutoUpdater::verdict, this, [this](const QString &text, bool) { m_verdict = text; });
    connect(&updater, &AutoUpdater::statusChanged, this, &ConsoleReport::onStatus);
    connect(&updater, &AutoUpdater::statusDetail, this, &ConsoleReport::onDetail);
    connect(&updater, &AutoUpdater::progress, this, &ConsoleReport::onProgress);
    connect(&updater, &AutoUpdater::retrying, this, &ConsoleReport::onRetry);
}

void ConsoleReport::out(const QString &line)
{
    if (m_quiet)
        return;
    endBar();
    print(stdout, line + QLatin1Char('\n'));
}

void ConsoleReport::err(const QString &line)
{
    endBar();
    print(stderr, line + QLatin1Char('\n'));
}

void ConsoleReport::endBar()
{
    if (!m_barShown)
        return;
    m_barShown = false;
    print(stdout, QStringLiteral("\n"));
}

void ConsoleReport::onStatus(int row, int code, const QString &text)
{
    m_row = row;
    // -1 matches no percentage, so a stage that begins at the figure where the last one stopped is
    // still reported.
    m_lastPercent = -1;
    const QString line = StatusText::rowName(row) + QStringLiteral(": ") + text;
    if (StatusText::isFailure(row, code))
        err(line);
    else
        out(line);
}

void ConsoleReport::onDetail(int row, const QString &detail)
{
    err(StatusText::rowName(row) + QStringLiteral(": ") + detail);
}

void ConsoleReport::onProgress(qint64 done, qint64 total)
{
    if (m_quiet || total <= 0)
        return;
    const int percent = int(100 * done / total);
    if (m_terminal) {
        // An unchanged percentage costs no output, unless a line has ended the bar in the
        // meantime: then it is drawn again below that line.
        if (percent == m_lastPercent && m_barShown)
            return;
        m_lastPercent = percent;
        // The line is cleared first: a shorter line must not leave the end of a longer one.
        print(stdout,
              QStringLiteral("\r%1\r%2")
                  .arg(QString(m_columns - 1, QLatin1Char(' ')), progressLine(done, total, m_columns)));
        m_barShown = true;
        return;
    }
    // Rounded down to tens: 47 % gives 40, and nothing is printed below 10 %. Here m_lastPercent
    // holds the step, not the exact percentage, so 48 % prints nothing more.
    const int step = percent / 10 * 10;
    if (step == m_lastPercent || step == 0)
        return;
    m_lastPercent = step;
    out(QStringLiteral("%1: %2%").arg(StatusText::rowName(m_row)).arg(step));
}

QString ConsoleReport::progressLine(qint64 done, qint64 total, int columns)
{
    const int percent = total > 0 ? int(100 * done / total) : 0;
    // The last column stays free: a full row can make a terminal wrap, and the carriage return
    // would then go back to the wrong row.
    const int room = qMax(columns - 1, 1);
    const QString counts = QStringLiteral("  %1/%2 bytes").arg(done).arg(total);
    const QString share = QStringLiteral(" %1%").arg(percent, 3);
    // "  [" + bar + "]" + share, then the byte counts when they fit as well.
    const int frame = 4 + int(share.size());
    // With 512 of 2048 bytes on 30 columns, room is 29, the frame takes 9 and the counts 16. That
    // leaves 4 cells, too few, so the counts are dropped and the bar gets 20.
    int width = qMin(LongestBar, room - frame - int(counts.size()));
    const bool withCounts = width >= ShortestBar;
    if (!withCounts)
        width = qMin(LongestBar, room - frame);
    // On 14 columns even a bar without counts would have only 4 cells, so just the percentage
    // remains, cut to the room.
    if (width < ShortestBar)
        return share.trimmed().left(room);
    // Rounded down, so the bar is full only at 100 %: 20 cells at 25 % give 5 filled ones.
    const int filled = width * percent / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'));
    return QStringLiteral("  [%1]%2").arg(bar, share) + (withCounts ? counts : QString());
}

int ConsoleReport::terminalColumns()
{
    if (const int width = PlatformConsole::columns(); width > 0)
        return width;
    bool ok = false;
    // COLUMNS counts only when the console gives no width; a value that is no number, zero or
    // negative falls back to 80.
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

void ConsoleReport::onRetry(int row, quint32 address, int attempt, int maxAttempts, bool unanswered)
{
    if (unanswered) {
        out(StatusText::rowName(row) + QStringLiteral(": ") +
            UpdateStory::retryLine(address, attempt, maxAttempts, true));
        return;
    }
    out(QStringLiteral("%1: %2 failed, attempt %3 of %4")
            .arg(StatusText::rowName(row), MemoryMap::placeText(address))
            .arg(attempt)
            .arg(maxAttempts));
}

QString ConsoleReport::summary(const LinkCounters &counters, qint64 elapsedMs)
{
    const QLocale locale(QLocale::English);
    // At least 1 ms, so that a run too short to measure does not divide by zero.
    const double seconds = qMax<qint64>(elapsedMs, 1) / 1000.0;
    // Ten bits a byte on the line: 11520 bytes in 2 s give 57.6 kbit/s.
    const double kbits = double(counters.bytesSent + counters.bytesReceived) * 10.0 / seconds / 1000.0;
    return QStringLiteral("Sent %1 bytes, received %2 bytes in %3 s (%4 kbit/s), %5 %6")
        .arg(locale.toString(counters.bytesSent), locale.toString(counters.bytesReceived))
        .arg(seconds, 0, 'f', 1)
        .arg(kbits, 0, 'f', 1)
        .arg(counters.retries)
        .arg(counters.retries == 1 ? QStringLiteral("retry") : QStringLiteral("retries"));
}

bool ConsoleReport::carriedTraffic(const LinkCounters &counters)
{
    return counters.bytesSent > 0 || counters.bytesReceived > 0;
}

void ConsoleReport::printResult(UpdateResult::Kind result)
{
    if (result == UpdateResult::Success) {
        out(UpdateResult::describe(result));
        return;
    }
    err(UpdateResult::describe(result));
    if (!m_verdict.isEmpty())
        err(m_verdict);
}
