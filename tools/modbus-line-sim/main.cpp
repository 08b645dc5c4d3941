/*
 * Sets up a simulated line from the command line and runs it until a signal ends it. Options are
 * read and checked first, then the signal watch, the ends, the joined ports and the optional
 * master are put in place in that order. After "ready" the event loop does all the work: the line
 * moves bytes and the master polls through its own terminal. When the loop ends, the master is
 * stopped and the byte counts are printed. A problem before "ready" leaves through fail() with
 * exit code 2.
 */
#include "FaultyMaster.h"
#include "InfoRequest.h"
#include "PlatformSignals.h"
#include "SimulatedLine.h"
#include "ToolOutput.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char *const Usage =
    "Usage: modbus-line-sim [--baud N] --end PATH... [--join PORT...]\n"
    "                       [--master DIR [--skip-row N] [--slow-row N] [--unknown S:A:C]]\n"
    "\n"
    "Joins several ports into one simulated RS-485 line: every byte that one end sends reaches all\n"
    "the others, one after the other at the line's rate. With it a master, modbus-slave-sim and a\n"
    "listener share one line without any hardware.\n"
    "\n"
    "Options:\n"
    "  --baud N        line rate in bits per second (default 9600)\n"
    "  --end PATH      a pseudo-terminal published as the symbolic link PATH, for a program to\n"
    "                  open as its port (repeat for each program)\n"
    "  --join PORT     a port the line opens itself, such as the link of modbus-slave-sim\n"
    "  --master DIR    a master on the line that polls the configuration folder DIR as the\n"
    "                  converter does (its cyclic rows, the configured delay after each)\n"
    "  --skip-row N    the master leaves COB Request row N out\n"
    "  --slow-row N    the master polls row N at twice its Cyclic Time\n"
    "  --unknown S:A:C the master also reads COUNT holding registers at ADDRESS of slave S, a\n"
    "                  request no row holds\n"
    "  -h, --help      shows this text\n"
    "  --version       shows the version\n"
    "\n"
    "Prints \"ready\" when every end is in place. On SIGTERM or SIGINT it prints, for each end,\n"
    "\"PATH sent N\": the bytes that end put on the line.\n";

// Seven days are 604,800,000 ms, which fits a 32-bit int; 25 days would not.
constexpr int MasterRunsMs = 7 * 24 * 3600 * 1000; // until the line ends

int fail(const QString &problem)
{
    std::fprintf(stderr, "modbus-line-sim: %s\nTry \"modbus-line-sim --help\".\n", qPrintable(problem));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    ToolOutput::prepare();
    if (InfoRequest::answerVersion(argc, argv, QStringLiteral("modbus-line-sim")))
        return ToolOutput::finish("modbus-line-sim", 0);
    // Must exist before the arguments are read and before the notifiers and timers below are
    // created.
    const QCoreApplication application(argc, argv);
    // The master's client would note every late answer that the faults are there to cause.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=false"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    int baud = 9600;
    QStringList ends;
    QStringList joins;
    QString masterFolder;
    FaultyMaster::Faults faults;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString option = arguments.at(i);
        // Tested before the check for a value, since help takes none. Every other option takes
        // one, so the loop moves two arguments at a time.
        if (option == u"--help" || option == u"-h") {
            std::fputs(Usage, stdout);
            return ToolOutput::finish("modbus-line-sim", 0);
        }
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value").arg(option));
        const QString value = arguments.at(++i);
        // Just --baud can clear this. For other options it stays true and baud keeps its last
        // accepted value, so the check at the end of the loop concerns --baud alone.
        bool ok = true;
        if (option == u"--baud")
            baud = value.toInt(&ok);
        else if (option == u"--end")
            ends.append(value);
        else if (option == u"--join")
            joins.append(value);
        else if (option == u"--master")
            masterFolder = value;
        else if (FaultyMaster::isOption(option)) {
            // Faults are gathered here and applied when the plan is loaded, so they may stand
            // before --master on the command line.
            if (const QString problem = FaultyMaster::take(option, value, faults); !problem.isEmpty())
                return fail(problem);
        } else
            return fail(QStringLiteral("unknown option %1").arg(option));
        if (!ok || baud < 1)
            return fail(QStringLiteral("--baud: %1 is not valid").arg(value));
    }
    // The master counts as an end: one --end with --master is enough, one --end alone is not.
    if (ends.size() + joins.size() + (masterFolder.isEmpty() ? 0 : 1) < 2)
        return fail(QStringLiteral("a line needs two ends at least"));
    if (masterFolder.isEmpty() &&
        (!faults.skippedRows.isEmpty() || !faults.slowRows.isEmpty() || !faults.strangers.isEmpty()))
        return fail(QStringLiteral("the faults are the master's: they need --master"));

    // Watching starts before any end is published, so a caller that sends SIGTERM as soon as it
    // reads "ready" still gets the counts.
    const PlatformSignals endRequests;
    if (!endRequests.isWatching())
        return fail(QStringLiteral("cannot watch for signals"));
    // The signal arrives as a readable socket, so quit() runs in the event loop and not inside a
    // signal handler.
    QSocketNotifier signalNotifier(endRequests.socket(), QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, QCoreApplication::instance(),
                     &QCoreApplication::quit);

    // Modbus RTU: start, eight data bits, then parity and one stop bit or two stop bits.
    SimulatedLine line(baud, 11);
    // The order of adding is the order of the final counts: the --end paths, the --join ports,
    // then the master.
    for (const QString &end : ends) {
        if (const QString problem = line.addTerminal(end); !problem.isEmpty())
            return fail(QStringLiteral("cannot publish %1: %2").arg(end, problem));
    }
    for (const QString &port : joins) {
        if (const QString problem = line.joinPort(port); !problem.isEmpty())
            return fail(QStringLiteral("cannot open %1: %2").arg(port, problem));
    }
    // The master is one more end of the line, a terminal of its own that it opens as its port.
    const QTemporaryDir masterDir;
    // Declared after the line and the directory of its link, so it is destroyed before both.
    BusTrial master;
    if (!masterFolder.isEmpty()) {
        // A fresh temporary directory keeps the link's name from clashing with another running
        // simulator.
        const QString masterEnd = masterDir.filePath(QStringLiteral("ttyMASTER"));
        if (const QString problem = line.addTerminal(masterEnd); !problem.isEmpty())
            return fail(QStringLiteral("cannot publish the master's end: %1").arg(problem));
        // The master takes its port settings from the configuration folder, while the pace of the
        // simulated line comes from --baud; neither changes the other.
        const TrialPlan plan = FaultyMaster::plan(masterFolder, faults);
        master.setPlan(plan);
        master.setLine(plan.line);
        if (!master.startCyclic(masterEnd, MasterRunsMs))
            return fail(QStringLiteral("the master cannot open its end: %1").arg(master.endText()));
    }
    // Printed once every open has succeeded, so a waiting script can start its programs. The flush
    // is needed because stdout is buffered when it goes to a pipe.
    std::puts("ready");
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    // Polling ends while the master's terminal still exists. No event loop runs from here on, so
    // the line reads no further bytes into the counts.
    master.stop();
    for (const QString &count : line.sentCounts())
        std::printf("%s\n", qPrintable(count));
    return ToolOutput::finish("modbus-line-sim", code);
}
