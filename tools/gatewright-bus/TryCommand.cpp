/*
 * Runs one trial from the arguments to the exit code. run reads the plan, sets up a BusTrial,
 * checks every write, and then makes up to three kinds of pass over the port: all reads once, the
 * cyclic poll, and the writes. Each pass goes through runToEnd, which turns the signal-driven
 * trial into a blocking call. A pass starts only if the one before it opened the port and ended as
 * Finished. The report is built from the trial once the passes are over.
 */
#include "TryCommand.h"

#include "AtomicFile.h"
#include "BusTrial.h"
#include "LanguageTable.h"
#include "TrialReport.h"
#include "WriteValues.h"

#include <QDir>
#include <QEventLoop>
#include <functional>

int TryCommand::usageError(const QString &message)
{
    m_err << "gatewright-bus try: " << message << "\nTry 'gatewright-bus try --help'.\n";
    return UsageError;
}

bool TryCommand::runToEnd(BusTrial &trial, const std::function<bool()> &start)
{
    // The connection is made before the start so that no end is missed. A trial that ends inside
    // start() calls quit() on a loop that is not yet running, which has no effect; the isRunning()
    // test then keeps exec() from waiting for a signal that has already gone.
    QEventLoop loop;
    QObject::connect(&trial, &BusTrial::finished, &loop, &QEventLoop::quit);
    if (!start())
        return false;
    if (trial.isRunning())
        loop.exec();
    return true;
}

// One bad row is enough for SomeFailed: with nine rows answered and one skipped the result is 1. A
// trial that was stopped or lost its port fails whatever its rows say.
int TryCommand::exitCode(const BusTrial &trial) const
{
    if (trial.end() == BusTrial::End::PortLost || trial.end() == BusTrial::End::Stopped)
        return SomeFailed;
    for (const RowResult &result : trial.results()) {
        if (result.failed() || result.failures() > 0 || result.outcome == RowResult::Outcome::Skipped)
            return SomeFailed;
    }
    return AllAnswered;
}

int TryCommand::run(const QStringList &arguments)
{
    TryArguments options;
    const QString problem = options.parse(arguments);
    if (!problem.isEmpty())
        return usageError(problem);
    if (options.help) {
        m_out << TryArguments::helpText();
        return AllAnswered;
    }
    if (!QDir(options.folder).exists())
        return usageError(QStringLiteral("the configuration folder %1 does not exist").arg(options.folder));

    LanguageTable language;
    language.Fill_Default_Language();
    const TrialPlan plan = TrialPlan::fromFolder(options.folder, language);
    for (const Finding &finding : plan.readFindings)
        m_err << "gatewright-bus try: " << finding.text << '\n';
    // A file of the configuration that cannot be read would make the trial run on part of it, or
    // on the defaults: nothing is sent.
    if (!plan.readFindings.isEmpty()) {
        m_err << "gatewright-bus try: the configuration in " << QDir::toNativeSeparators(options.folder)
              << " cannot be read; nothing was sent.\n";
        return UsageError;
    }

    BusTrial trial;
    trial.setPlan(plan);
    // The trial is addressed by index in plan.rows, the options by the row number of the table.
    // Write rows take the general order because rowOrders is keyed by COB Request rows, and a COB
    // Setting row may have the same number.
    for (int i = 0; i < plan.rows.size(); ++i) {
        const TrialRow &row = plan.rows.at(i);
        trial.setWordOrder(i,
                           row.isWrite() ? options.order : options.rowOrders.value(row.row, options.order));
    }
    const TrialLine line = options.line.over(plan.line);
    trial.setLine(line);
    // Has to be set before the first pass, because the log file is written from this text at the
    // very end.
    trial.traffic().keepAllText(!options.line.logPath.isEmpty());

    // Every write is checked before anything is sent.
    QList<std::pair<int, QList<quint16>>> writes;
    for (const TryArguments::Write &write : options.writes) {
        // isWrite() is part of the match since row numbers alone do not tell the two tables apart.
        const auto found = std::find_if(plan.rows.begin(), plan.rows.end(), [&](const TrialRow &row) {
            return row.isWrite() && row.row == write.row;
        });
        if (found == plan.rows.end())
            return usageError(QStringLiteral("--write: COB Setting has no row %1").arg(write.row));
        if (found->isSkipped())
            return usageError(QStringLiteral("--write: COB Setting row %1 has an error: %2")
                                  .arg(write.row)
                                  .arg(found->skipText));
        QList<quint16> values;
        const QString valueProblem = WriteValues::parse(*found, write.values, values);
        if (!valueProblem.isEmpty())
            return usageError(
                QStringLiteral("--write: COB Setting row %1: %2").arg(write.row).arg(valueProblem));
        // The iterator distance is the row's index in plan.rows, which startWrite takes, not the
        // table's row number.
        writes.append({int(found - plan.rows.begin()), values});
    }

    m_err << "gatewright-bus try: " << options.port << ", " << line.text() << '\n';
    m_err.flush();
    bool opened = runToEnd(trial, [&] { return trial.startOnce(options.port); });
    if (opened && options.cyclicSeconds > 0 && trial.end() == BusTrial::End::Finished)
        opened =
            runToEnd(trial, [&] { return trial.startCyclic(options.port, options.cyclicSeconds * 1000); });
    for (const auto &[index, values] : writes) {
        if (!opened || trial.end() != BusTrial::End::Finished)
            break;
        // Plain copies, because a lambda cannot capture structured bindings before C++20.
        const QList<quint16> toWrite = values;
        const int row = index;
        opened = runToEnd(trial, [&] { return trial.startWrite(options.port, row, toWrite); });
    }
    if (!opened) {
        m_err << "gatewright-bus try: " << trial.endText() << '\n';
        return PortNotOpened;
    }

    const TrialReport report(trial, language, options.cyclicSeconds > 0);
    if (options.json)
        m_out << report.json();
    else
        m_out << report.table();
    // A log that cannot be written gives SomeFailed even when every row answered; the report has
    // been output by then.
    if (!options.line.logPath.isEmpty()) {
        const QString problem = AtomicFile::write(options.line.logPath, trial.traffic().text());
        if (!problem.isEmpty()) {
            m_err << "gatewright-bus try: " << problem << '\n';
            return SomeFailed;
        }
    }
    return exitCode(trial);
}
