/*
 * Compares CAN traffic with the plan read from a configuration folder, and prints the result as
 * text or JSON. run parses the options, reads the plan, applies the factors, and lets either
 * watchLog or watchLive fill one WatchReport, which print then shows. parse, parseValue and the
 * two watch methods share a convention: -1 means go on, and a value of 0 or more is the exit code
 * to leave with. Messages go to the error stream, so the output stream holds the report or the
 * help.
 */
#include "WatchCommand.h"

#include "CandumpLine.h"
#include "LanguageTable.h"
#include "LiveWatch.h"
#include "LogWatch.h"
#include "NamedConfiguration.h"
#include "WatchJson.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Kept apart from Details so that details() can return the description alone; --help prints the
// two in sequence.
const char *const WatchUsage =
    "Usage: gatewright-bus watch [--plugin NAME] IFACE DIR [--seconds N] [--record FILE] [--json]\n"
    "       gatewright-bus watch --log FILE [--interface NAME] DIR [--json]\n"
    "\n";

// The defaults named in this text are not computed: the 10 seconds repeat DefaultSeconds and
// "socketcan" repeats the initial value in Options, so a change there needs one here too. The exit
// codes likewise mirror ExitCode.
const char *const Details =
    "Watches the CAN interface IFACE (or reads the CAN log FILE, in the text format of candump -l)\n"
    "and compares every frame with the configuration folder DIR: for each COB Request row, each\n"
    "COB Setting row and the heartbeat the frames seen, the measured period against the planned\n"
    "one and a state (as planned, late, too often, missing, not cyclic); identifiers that no row\n"
    "names; error frames and bus states; the bus load against the configuration check's estimate.\n"
    "A live watch judges the recent past (the last 10 planned periods, at least 5 s); a log, its\n"
    "whole length. The wait for a frame's first appearance (a device powered after the watch\n"
    "started) is never late. Remote requests and CAN FD frames are counted apart.\n"
    "Nothing is sent on the bus.\n"
    "\n"
    "Options:\n"
    "  --plugin NAME   the Qt CAN plugin of IFACE (default socketcan; virtualcan for tests)\n"
    "  --seconds N     watch for N seconds (default 10)\n"
    "  --record FILE   record every frame to the new CAN log FILE\n"
    "  --log FILE      analyse the CAN log FILE instead of a live bus\n"
    "  --interface NAME  the interface of the log to analyse (default: the first it names;\n"
    "                  frames of other interfaces are never merged with it)\n"
    "  --late-factor X   a gap longer than X planned periods is late (default 1.5)\n"
    "  --too-often-factor X  a mean period under X planned periods is too often (default 0.5)\n"
    "  --json          print JSON, one object per identifier, instead of text\n"
    "\n"
    "Exit codes: 0 every configured cyclic frame as planned, 1 some were not, 2 usage error,\n"
    "4 the interface or the log cannot be opened, 5 the recording failed (it stopped at its\n"
    "first failed write and ends at a whole line; the watch went on without it).\n";

// One week, 604800 seconds. watchLive multiplies the value by 1000 in int arithmetic, and
// 604,800,000 stays below the int limit of 2,147,483,647; a bound above 2,147,483 seconds would
// overflow there.
constexpr int maxSeconds = 7 * 24 * 3600;

QString periodText(const FrameStatistics &seen)
{
    if (!seen.hasPeriod())
        return QStringLiteral("-");
    return QStringLiteral("%1 (%2..%3) ms")
        .arg(seen.meanPeriodMs(), 0, 'f', 1)
        .arg(seen.shortestPeriodMs(), 0, 'f', 1)
        .arg(seen.longestPeriodMs(), 0, 'f', 1);
}

} // namespace

const char *WatchCommand::details()
{
    return Details;
}

// The table is filled once here because the log analysis, the live watch and the printing all read
// it.
WatchCommand::WatchCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err)
{
    m_language.Fill_Default_Language();
}

// Checks single words in the loop and combinations after it, so options may come in any order
// around the positional words. Help returns AsPlanned, which is 0; that is why callers test for
// code >= 0 and not for a non-zero code.
int WatchCommand::parse(const QStringList &arguments, Options &options)
{
    QStringList positional;
    const QStringList withValue{QStringLiteral("--plugin"),          QStringLiteral("--seconds"),
                                QStringLiteral("--record"),          QStringLiteral("--log"),
                                QStringLiteral("--interface"),       QStringLiteral("--late-factor"),
                                QStringLiteral("--too-often-factor")};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" counts as a positional word. Other words with a leading dash are options, so
        // a folder called "-x" has to be given as "./-x".
        if (!argument.startsWith(u'-') || argument == u"-") {
            positional.append(argument);
        } else if (argument == u"--help" || argument == u"-h") {
            m_out << WatchUsage << Details;
            return AsPlanned;
        } else if (argument == u"--json") {
            options.json = true;
        } else if (withValue.contains(argument)) {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value.").arg(argument));
            // The increment consumes the next word whatever it looks like. "--seconds -5"
            // therefore reaches the range check instead of being reported as an unknown option,
            // and "--log --json" names a log called "--json".
            if (const int code = parseValue(argument, arguments.at(++i), options); code >= 0)
                return code;
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for watch.").arg(argument));
        }
    }
    // Decides the mode for all checks below. An empty value for --log counts as no log, so a live
    // watch with two positional words is then expected.
    const bool fromLog = !options.log.isEmpty();
    if (positional.size() != (fromLog ? 1 : 2))
        return usageError(fromLog ? QStringLiteral("watch --log FILE takes one configuration folder.")
                                  : QStringLiteral("watch takes an interface and a configuration folder."));
    if (!fromLog && !options.logInterface.isEmpty())
        return usageError(QStringLiteral("--interface chooses an interface of a log; it goes with --log."));
    if (fromLog && !options.record.isEmpty())
        return usageError(QStringLiteral("--record watches a live bus; it does not go with --log."));
    // The folder is the last positional word in both modes; the interface is the first of two and
    // exists for a live watch only.
    options.folder = NamedConfiguration::folder(positional.last());
    options.interfaceName = fromLog ? QString() : positional.first();
    if (!QFileInfo(options.folder).isDir())
        return usageError(QStringLiteral("%1 is not a configuration folder.")
                              .arg(QDir::toNativeSeparators(options.folder)));
    // Refused before the bus is opened, so a mistyped name does not cost a watch and an existing
    // recording is not touched.
    if (!options.record.isEmpty() && QFileInfo::exists(options.record))
        return usageError(QStringLiteral("%1 exists already; name a new file to record to.")
                              .arg(QDir::toNativeSeparators(options.record)));
    return -1;
}

// The final branch takes whatever is not named above it, which today means the two factor options.
// A new option with a value needs its own branch, or it would be read as the too-often factor.
int WatchCommand::parseValue(const QString &option, const QString &value, Options &options)
{
    if (option == u"--plugin") {
        options.plugin = value;
    } else if (option == u"--record") {
        options.record = value;
    } else if (option == u"--log") {
        options.log = value;
    } else if (option == u"--interface") {
        options.logInterface = value;
    } else if (option == u"--seconds") {
        bool ok = false;
        options.seconds = value.toInt(&ok);
        if (!ok || options.seconds < 1 || options.seconds > maxSeconds)
            return usageError(QStringLiteral("--seconds takes a whole number from 1 to %1.").arg(maxSeconds));
    } else {
        bool ok = false;
        const double factor = value.toDouble(&ok);
        const bool late = option == u"--late-factor";
        if (!ok || !(factor > 0) || factor > (late ? 100 : 1))
            return usageError(late ? QStringLiteral("--late-factor takes a number above 0, at most 100.")
                                   : QStringLiteral("--too-often-factor takes a number above 0, at most 1."));
        (late ? options.lateFactor : options.tooOftenFactor) = factor;
    }
    return -1;
}

int WatchCommand::run(const QStringList &arguments)
{
    Options options;
    if (const int code = parse(arguments, options); code >= 0)
        return code;
    QString readError;
    WatchPlan plan = WatchPlan::readFolder(options.folder, readError);
    // Zero marks a factor that was not given; parseValue refuses 0, so the two cannot be confused.
    // The plan's own factor then stays. This comes before the watch because both watch methods
    // take the plan as const.
    if (options.lateFactor > 0)
        plan.lateFactor = options.lateFactor;
    if (options.tooOftenFactor > 0)
        plan.tooOftenFactor = options.tooOftenFactor;
    // A read error is reported but does not end the run; the watch goes on with the plan as it was
    // read.
    if (!readError.isEmpty())
        m_err << "gatewright-bus: " << readError << '\n';
    for (const QString &row : plan.unwatchedRows)
        m_err << "gatewright-bus: " << row << " has no COB-ID that can be watched.\n";

    WatchReport report;
    bool recordFailed = false;
    if (!options.log.isEmpty()) {
        if (const int code = watchLog(options, plan, report); code >= 0)
            return code;
    } else if (const int code = watchLive(options, plan, report, recordFailed); code >= 0) {
        return code;
    }
    // The report is printed before the recording is judged, so a failed recording does not lose
    // the result. Its exit code then hides whether the frames were as planned.
    print(report, options.json);
    if (recordFailed)
        return RecordFailed;
    return report.allCyclicAsPlanned() ? AsPlanned : NotAsPlanned;
}

// Only an error from the analysis stops the command. A log without frames, or without frames of
// the chosen interface, gets a message and still goes on to a printed report and the usual exit
// code.
int WatchCommand::watchLog(const Options &options, const WatchPlan &plan, WatchReport &report)
{
    const LogWatch::Result result =
        LogWatch::analyse(options.log, plan, m_language, {}, options.logInterface);
    if (!result.error.isEmpty()) {
        m_err << "gatewright-bus: " << result.error << '\n';
        return CannotOpen;
    }
    const QString log = QDir::toNativeSeparators(options.log);
    if (result.interfaces.isEmpty()) {
        m_err << "gatewright-bus: the log " << log << " holds no frame.\n";
    } else if (result.frames == 0) {
        m_err << "gatewright-bus: the log " << log << " holds no frame of " << result.interfaceName
              << "; it holds " << result.otherInterfaces().join(QStringLiteral(", ")) << ".\n";
    } else if (result.framesLeftOut() > 0) {
        // Says which interfaces were left out, because the counts in the report cover one
        // interface and would otherwise look too low for a mixed log.
        m_err << "gatewright-bus: analysed " << result.interfaceName << "; left out "
              << result.otherInterfaces().join(QStringLiteral(", ")) << " (" << result.framesLeftOut()
              << " frames); choose with --interface.\n";
    }
    report = result.report;
    return -1;
}

// Opens the interface, optionally starts the recording, then waits in a local event loop until the
// time is up or the watch ends by itself. Recording trouble goes back through recordFailed and not
// the return value, so that run can print the report first.
int WatchCommand::watchLive(const Options &options, const WatchPlan &plan, WatchReport &report,
                            bool &recordFailed)
{
    LiveWatch watch(plan, m_language);
    const QString error = watch.start(options.plugin, options.interfaceName);
    if (!error.isEmpty()) {
        m_err << "gatewright-bus: cannot open " << options.plugin << " interface " << options.interfaceName
              << ": " << error << '\n';
        return CannotOpen;
    }
    // Not an error: the watch continues at the bit rate the interface already has.
    if (!watch.bitRateNote().isEmpty())
        m_err << "gatewright-bus: the bit rate was not set on " << options.interfaceName << " ("
              << watch.bitRateNote() << "); it runs at its own.\n";
    if (!options.record.isEmpty()) {
        const QString recordError = watch.startRecording(options.record);
        // A recording that cannot start ends the command with CannotOpen. RecordFailed is for one
        // that started and failed later.
        if (!recordError.isEmpty()) {
            m_err << "gatewright-bus: " << recordError << '\n';
            return CannotOpen;
        }
    }
    // Declared after watch and so destroyed before it. As the context object of both connections
    // and of the timer, it takes them along, and no lambda can run later on locals that are gone.
    QEventLoop loop;
    QString endReason;
    QString recordStopped;
    QObject::connect(&watch, &LiveWatch::recordingStopped, &loop, [&](const QString &reason) {
        recordStopped = reason;
        m_err << "gatewright-bus: the recording stopped: " << reason
              << "; the watch goes on without recording.\n";
        // The stream is buffered and the loop may run for days, so without the flush the message
        // could stay unseen until the end.
        m_err.flush();
    });
    QObject::connect(&watch, &LiveWatch::ended, &loop, [&](const QString &reason) {
        endReason = reason;
        loop.quit();
    });
    // Both this timer and the ended signal quit the loop; endReason stays empty when the time
    // simply ran out.
    QTimer::singleShot(options.seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const QString recordError = watch.stopRecording();
    watch.stop();
    // Skipped when recordingStopped has already told the user, so one failure is not reported
    // twice. The flag below counts either source.
    if (!recordError.isEmpty() && recordStopped.isEmpty())
        m_err << "gatewright-bus: " << recordError << '\n';
    recordFailed = !recordError.isEmpty() || !recordStopped.isEmpty();
    // An early end changes no exit code by itself; the report of what was seen up to then is still
    // printed and judged.
    if (!endReason.isEmpty())
        m_err << "gatewright-bus: the watch ended early: " << endReason << '\n';
    report = watch.report();
    return -1;
}

int WatchCommand::usageError(const QString &message)
{
    m_err << "gatewright-bus: " << message << "\nTry 'gatewright-bus watch --help'.\n";
    return UsageError;
}

// Text output has a fixed order: configured lines, identifiers not configured, events, error
// frames, unread log lines, summary. JSON is a single document and returns before any of it.
void WatchCommand::print(const WatchReport &report, bool json)
{
    const LanguageTable &language = m_language;
    if (json) {
        m_out << WatchJson::document(report, language);
        return;
    }
    for (const WatchReport::Line &line : report.lines) {
        m_out << WatchJson::placeText(line.plan) << ' ' << line.plan.cobText() << ' '
              << WatchReport::stateWord(line.state) << " frames " << line.seen.count() << " period "
              << periodText(line.seen) << " planned " << line.plan.periodMs << " ms";
        // Counts of zero are left out from here on, so a reader of these lines has to go by the
        // word before a number and not by its position.
        if (line.otherFormatCount > 0)
            m_out << " other-format " << line.otherFormatCount;
        if (line.remoteCount > 0)
            m_out << " remote " << line.remoteCount;
        if (line.fdCount > 0)
            m_out << " fd " << line.fdCount;
        if (line.sentCount > 0)
            m_out << " sent " << line.sentCount;
        if (line.seen.lateGaps() > 0)
            m_out << " late-gaps " << line.seen.lateGaps() << " last-late "
                  << WatchJson::timeText(line.seen.lastLateUs());
        if (!line.plan.mnemonic.isEmpty())
            m_out << " \"" << CandumpLine::escaped(QStringView(line.plan.mnemonic)) << '"';
        m_out << '\n';
    }
    for (const WatchReport::Unknown &unknown : report.unknown) {
        m_out << "not-configured " << PlannedFrame::cobText(unknown.id, unknown.extended) << " frames "
              << unknown.seen.count() << " period " << periodText(unknown.seen);
        if (unknown.remoteCount > 0)
            m_out << " remote " << unknown.remoteCount;
        if (unknown.fdCount > 0)
            m_out << " fd " << unknown.fdCount;
        // configuredLine is an index into report.lines, and a negative value means there is no
        // such line. The test must come first, since at() requires a valid index.
        if (unknown.configuredLine >= 0)
            m_out << " other-format-than "
                  << WatchJson::placeText(report.lines.at(unknown.configuredLine).plan);
        m_out << '\n';
    }
    for (const WatchReport::Event &event : report.events)
        m_out << "event " << WatchJson::timeText(event.timeUs) << ' '
              << CandumpLine::escaped(QStringView(event.what)) << '\n';
    for (const WatchReport::Event &event : report.errorFrameEvents)
        m_out << "error-frame " << WatchJson::timeText(event.timeUs) << ' '
              << WatchReport::errorClassText(event.errorClasses, language) << '\n';
    for (const QString &error : report.readErrors)
        m_out << "log " << error << '\n';
    // The list may hold fewer entries than were counted. With 25 errors counted and 20 kept, the
    // last line says that 5 more could not be read.
    if (report.readErrorCount > report.readErrors.size())
        m_out << "log " << report.readErrorCount - report.readErrors.size()
              << " more lines could not be read\n";
    m_out << report.summary(language) << '\n';
}
