#pragma once

#include "LinkCounters.h"
#include "LinkSettings.h"
#include "LinkTraffic.h"
#include "SerUpdateOptions.h"
#include "TerminationSignal.h"
#include "TraceLog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

// What every run of ser-update does around its operation (the update or the read of the image):
// the trace, the retries of the link, Ctrl+C, the "Port ..." line, the clock and the traffic line
// at the end. The operation is an AutoUpdater or a DeviceImageReader: anything with
// setLinkSettings(), start(), cancel(), counters() and the signals traffic() and finished(Kind),
// whose result class (UpdateResult, ReadImageResult) gives Cancelled, describe() and exitCode().
class ConsoleRun {
public:
    using Print = std::function<void(const QString &line)>;

    ConsoleRun(QCoreApplication &app, const SerUpdateOptions &options);

    // "ser-update: PROBLEM" and the hint to --help on stderr; returns the exit code of a usage error.
    static int usageError(const QString &problem);
    // A line on stderr.
    static void printError(const QString &line);

    // A line on stdout, none in quiet mode; through the printer when one was given.
    void print(const QString &line) const;
    // Where stdout lines go, for a report that must end its progress bar before a line.
    void printThrough(Print printer) { m_printer = std::move(printer); }

    // Begins the trace (if --trace asked for one) with its first line and writes it at once, so that
    // an unusable path is reported before the device is touched. False after telling why.
    bool startTrace(const QString &firstNote);

    // Runs the operation in the application's event loop until it finishes; 'closing' prints the
    // result after the traffic line. The trace ends with the result. Returns the exit code.
    template <typename Result, typename Operation>
    int exec(Operation &operation, const QString &port,
             const std::function<void(typename Result::Kind)> &closing);

private:
    LinkSettings linkSettings() const;
    void addTraffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);
    void begin(const QString &port);
    void printTraffic(const LinkCounters &counters) const;
    void endTrace(const QString &result);

    QCoreApplication &m_app;
    const SerUpdateOptions &m_options;
    std::unique_ptr<TraceLog> m_trace;
    QElapsedTimer m_clock;
    Print m_printer;
};

template <typename Result, typename Operation>
int ConsoleRun::exec(Operation &operation, const QString &port,
                     const std::function<void(typename Result::Kind)> &closing)
{
    operation.setLinkSettings(linkSettings());
    const QMetaObject::Connection traced = QObject::connect(
        &operation, &Operation::traffic, &operation,
        [this](LinkTraffic kind, const QByteArray &bytes, qint64 at) { addTraffic(kind, bytes, at); });
    const TerminationSignal interrupt;
    QObject::connect(&interrupt, &TerminationSignal::received, &operation, &Operation::cancel);

    typename Result::Kind result = Result::Cancelled;
    const QMetaObject::Connection ended =
        QObject::connect(&operation, &Operation::finished, &operation, [&](typename Result::Kind kind) {
            result = kind;
            printTraffic(operation.counters());
            closing(kind);
            m_app.quit();
        });
    begin(port);
    operation.start();
    m_app.exec();
    // Whatever the operation does as it is destroyed no longer reaches this run.
    QObject::disconnect(ended);
    QObject::disconnect(traced);

    endTrace(Result::describe(result));
    return Result::exitCode(result);
}
