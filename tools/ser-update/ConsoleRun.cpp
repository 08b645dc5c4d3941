/*
 * Holds the steps that surround an operation on the device: exec() calls begin() before it starts,
 * printTraffic() when it finishes and endTrace() after the event loop has ended. startTrace() has
 * to come before exec(): while m_trace is null, the traffic and the closing note are dropped.
 */
#include "ConsoleRun.h"

#include "ConsoleReport.h"
#include "UpdateResult.h"
#include "UpdateStory.h"

#include <cstdio>

namespace {

void printLine(FILE *stream, const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

ConsoleRun::ConsoleRun(QCoreApplication &app, const SerUpdateOptions &options)
    : m_app(app), m_options(options)
{
}

int ConsoleRun::usageError(const QString &problem)
{
    printError(QStringLiteral("ser-update: %1\nTry 'ser-update --help'.").arg(problem));
    return UpdateResult::UsageErrorExitCode;
}

void ConsoleRun::printError(const QString &line)
{
    printLine(stderr, line);
}

void ConsoleRun::print(const QString &line) const
{
    // A printer takes over every line, and quiet mode is then left to it.
    if (m_printer)
        m_printer(line);
    else if (!m_options.quiet)
        printLine(stdout, line);
}

bool ConsoleRun::startTrace(const QString &firstNote)
{
    if (m_options.traceFile.isEmpty())
        return true;
    m_trace = std::make_unique<TraceLog>(m_options.traceFile);
    m_trace->addNote(firstNote);
    const QString problem = m_trace->save();
    if (problem.isEmpty())
        return true;
    // The returned code is dropped: on false the caller returns the usage error itself, as
    // ReadImageRun::exec() does.
    usageError(problem);
    return false;
}

LinkSettings ConsoleRun::linkSettings() const
{
    LinkSettings settings;
    // 0 means that --retries was not given, and the default of LinkSettings stays.
    if (m_options.retries > 0)
        settings.maxAttempts = m_options.retries;
    return settings;
}

void ConsoleRun::addTraffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch)
{
    if (m_trace)
        m_trace->addTraffic(kind, bytes, msecsSinceEpoch);
}

void ConsoleRun::begin(const QString &port)
{
    print(QStringLiteral("Port ") + UpdateStory::portLine(port));
    m_clock.start();
}

void ConsoleRun::printTraffic(const LinkCounters &counters) const
{
    // A port that never opened carried nothing: no line of traffic for it.
    if (ConsoleReport::carriedTraffic(counters))
        print(ConsoleReport::summary(counters, m_clock.elapsed()));
}

void ConsoleRun::endTrace(const QString &result)
{
    if (!m_trace)
        return;
    m_trace->addNote(result);
    // Traffic gathers in memory and is written only here. A failed write is reported but leaves
    // the exit code as it is.
    const QString problem = m_trace->save();
    if (!problem.isEmpty())
        printError(QStringLiteral("ser-update: %1").arg(problem));
}
