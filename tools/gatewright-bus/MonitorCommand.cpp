#include "MonitorCommand.h"

#include "CaptureMonitor.h"
#include "LanguageTable.h"
#include "LiveMonitor.h"
#include "MonitorJson.h"
#include "NamedConfiguration.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const MonitorUsage =
    "Usage: gatewright-bus monitor PORT DIR [--seconds N] [--record FILE] [--baud N] [--parity N|E|O]\n"
    "                              [--json]\n"
    "       gatewright-bus monitor --log FILE DIR [--baud N] [--parity N|E|O] [--json]\n"
    "\n";

const char *const MonitorDetails =
    "Listens to the Modbus line on the serial port PORT (a second adapter beside the converter), or\n"
    "reads the capture FILE, and compares what the converter polls with the configuration folder\n"
    "DIR: for each COB Request row the requests heard, the period against its Cyclic Time, the\n"
    "slave's answers, exceptions, silences, late and damaged answers and response times; for each\n"
    "COB Setting row the writes heard; the requests that match no row; the delay between requests\n"
    "and the cycle against the configuration check's estimate. The port is opened for reading only:\n"
    "nothing is ever sent on the line.\n"
    "\n"
    "Options:\n"
    "  --seconds N     listen for N seconds (default 10)\n"
    "  --record FILE   record what is heard to the new capture FILE\n"
    "  --log FILE      analyse the capture FILE instead of a live line\n"
    "  --baud N        the line's rate for this run instead of the configuration's\n"
    "  --parity N|E|O  the line's parity for this run instead of the configuration's\n"
    "  --json          print JSON, one object per row, instead of text\n"
    "\n"
    "Exit codes: 0 every cyclic row as planned, every request answered and nothing heard that\n"
    "matches no row, 1 otherwise, 2 usage error, 4 the port or the capture cannot be opened.\n";

constexpr int MonitorMaxSeconds = 7 * 24 * 3600;
constexpr int MonitorMaxBaud = 4000000;

QString monitorPeriodText(const MonitorReport::Exchanges &heard)
{
    if (heard.periods == 0)
        return QStringLiteral("-");
    return QStringLiteral("%1 (worst %2) ms")
        .arg(heard.meanPeriodMs(), 0, 'f', 1)
        .arg(heard.worstPeriodMs, 0, 'f', 1);
}

QString monitorExchangesText(const MonitorReport::Exchanges &heard)
{
    QString text = QStringLiteral("requests %1 period %2 answers %3")
                       .arg(heard.requests)
                       .arg(monitorPeriodText(heard))
                       .arg(heard.answers);
    if (heard.exceptions > 0)
        text += QStringLiteral(" exceptions %1 (last %2)")
                    .arg(heard.exceptions)
                    .arg(heard.lastException, 2, 10, QLatin1Char('0'));
    if (heard.silences > 0)
        text += QStringLiteral(" silences %1").arg(heard.silences);
    if (heard.lateAnswers > 0)
        text += QStringLiteral(" late %1").arg(heard.lateAnswers);
    if (heard.damaged > 0)
        text += QStringLiteral(" damaged %1").arg(heard.damaged);
    if (heard.answers + heard.exceptions > 0)
        text += QStringLiteral(" response %1 (worst %2) ms")
                    .arg(heard.meanResponseMs(), 0, 'f', 1)
                    .arg(heard.worstResponseMs, 0, 'f', 1);
    return text;
}

QString monitorRequestText(int slave, int function, int address, int count)
{
    return QStringLiteral("slave %1 function %2 address %3 count %4")
        .arg(slave)
        .arg(function, 2, 10, QLatin1Char('0'))
        .arg(address)
        .arg(count);
}

} // namespace

const char *MonitorCommand::details()
{
    return MonitorDetails;
}

MonitorCommand::MonitorCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int MonitorCommand::takeValue(const QString &option, const QString &value, Options &options)
{
    bool ok = false;
    if (option == u"--record") {
        options.record = value;
    } else if (option == u"--log") {
        options.log = value;
    } else if (option == u"--parity") {
        QSerialPort::Parity parity = QSerialPort::NoParity;
        if (!TrialLine::parityFromText(value, parity))
            return usageError(QStringLiteral("--parity takes N, E or O."));
        options.parity = value;
    } else if (option == u"--baud") {
        options.baud = value.toInt(&ok);
        if (!ok || options.baud < 1 || options.baud > MonitorMaxBaud)
            return usageError(QStringLiteral("--baud takes a rate from 1 to %1.").arg(MonitorMaxBaud));
    } else {
        options.seconds = value.toInt(&ok);
        if (!ok || options.seconds < 1 || options.seconds > MonitorMaxSeconds)
            return usageError(
                QStringLiteral("--seconds takes a whole number from 1 to %1.").arg(MonitorMaxSeconds));
    }
    return -1;
}

int MonitorCommand::parse(const QStringList &arguments, Options &options)
{
    QStringList positional;
    const QStringList withValue{QStringLiteral("--seconds"), QStringLiteral("--record"),
                                QStringLiteral("--log"), QStringLiteral("--baud"),
                                QStringLiteral("--parity")};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(u'-') || argument == u"-") {
            positional.append(argument);
        } else if (argument == u"--help" || argument == u"-h") {
            m_out << MonitorUsage << MonitorDetails;
            return AsPlanned;
        } else if (argument == u"--json") {
            options.json = true;
        } else if (withValue.contains(argument)) {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value.").arg(argument));
            if (const int code = takeValue(argument, arguments.at(++i), options); code >= 0)
                return code;
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for monitor.").arg(argument));
        }
    }
    const bool fromLog = !options.log.isEmpty();
    if (positional.size() != (fromLog ? 1 : 2))
        return usageError(fromLog
                              ? QStringLiteral("monitor --log FILE takes one configuration folder.")
                              : QStringLiteral("monitor takes a serial port and a configuration folder."));
    if (fromLog && !options.record.isEmpty())
        return usageError(QStringLiteral("--record listens to a live line; it does not go with --log."));
    options.folder = NamedConfiguration::folder(positional.last());
    options.port = fromLog ? QString() : positional.first();
    if (!QFileInfo(options.folder).isDir())
        return usageError(QStringLiteral("%1 is not a configuration folder.")
                              .arg(QDir::toNativeSeparators(options.folder)));
    if (!options.record.isEmpty() && QFileInfo::exists(options.record))
        return usageError(QStringLiteral("%1 exists already; name a new file to record to.")
                              .arg(QDir::toNativeSeparators(options.record)));
    return -1;
}

int MonitorCommand::run(const QStringList &arguments)
{
    Options options;
    if (const int code = parse(arguments, options); code >= 0)
        return code;
    LanguageTable language;
    language.Fill_Default_Language();
    const TrialPlan plan = TrialPlan::fromFolder(options.folder, language);
    for (const Finding &finding : plan.readFindings)
        m_err << "gatewright-bus: " << finding.text << '\n';

    std::optional<TrialLine> line;
    if (options.baud > 0 || !options.parity.isEmpty()) {
        line = plan.line;
        if (options.baud > 0)
            line->baud = options.baud;
        if (!options.parity.isEmpty())
            TrialLine::parityFromText(options.parity, line->parity);
    }
    MonitorReport report;
    if (!options.log.isEmpty()) {
        const CaptureMonitor::Result result = CaptureMonitor::analyse(options.log, plan, line);
        if (!result.error.isEmpty()) {
            m_err << "gatewright-bus: " << result.error << '\n';
            if (result.report.bytes == 0)
                return CannotOpen;
        }
        report = result.report;
    } else {
        LiveMonitor monitor(plan);
        const QString error = monitor.start(options.port, line.value_or(plan.line));
        if (!error.isEmpty()) {
            m_err << "gatewright-bus: cannot open " << options.port << ": " << error << '\n';
            return CannotOpen;
        }
        if (!options.record.isEmpty()) {
            if (const QString recordError = monitor.startRecording(options.record); !recordError.isEmpty()) {
                m_err << "gatewright-bus: " << recordError << '\n';
                return CannotOpen;
            }
        }
        QEventLoop loop;
        QString endReason;
        QObject::connect(&monitor, &LiveMonitor::ended, &loop, [&](const QString &reason) {
            endReason = reason;
            loop.quit();
        });
        QObject::connect(&monitor, &LiveMonitor::recordingFailed, &loop,
                         [&](const QString &reason) { m_err << "gatewright-bus: " << reason << '\n'; });
        QTimer::singleShot(options.seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        monitor.stop();
        if (const QString recordError = monitor.stopRecording(); !recordError.isEmpty())
            m_err << "gatewright-bus: " << recordError << '\n';
        if (!endReason.isEmpty())
            m_err << "gatewright-bus: the monitor ended early: " << endReason << '\n';
        report = monitor.report();
    }
    print(report, options.json);
    return report.allAsPlanned() ? AsPlanned : NotAsPlanned;
}

int MonitorCommand::usageError(const QString &message)
{
    m_err << "gatewright-bus: " << message << "\nTry 'gatewright-bus monitor --help'.\n";
    return UsageError;
}

void MonitorCommand::print(const MonitorReport &report, bool json)
{
    LanguageTable language;
    language.Fill_Default_Language();
    if (json) {
        m_out << MonitorJson::document(report, language);
        return;
    }
    for (const MonitorReport::Line &line : report.lines) {
        const TrialRow &row = line.plan;
        m_out << MonitorJson::placeText(row) << ' ' << MonitorReport::stateWord(line.state) << ' '
              << monitorRequestText(row.slave, row.functionCode(), row.address, row.count) << " planned "
              << (row.isWrite() ? 0 : row.cycTimeMs) << " ms " << monitorExchangesText(line.heard);
        if (!row.mnemonic.isEmpty())
            m_out << " \"" << row.mnemonic << '"';
        m_out << '\n';
    }
    for (const MonitorReport::Unmatched &entry : report.unmatched)
        m_out << "not-configured "
              << monitorRequestText(entry.slave, entry.function, entry.address, entry.count) << ' '
              << monitorExchangesText(entry.heard) << '\n';
    if (report.unmatchedOverflow > 0)
        m_out << "not-configured " << report.unmatchedOverflow << " more requests\n";
    for (const QString &error : report.readErrors)
        m_out << "capture " << error << '\n';
    if (report.readErrorCount > report.readErrors.size())
        m_out << "capture " << report.readErrorCount - report.readErrors.size()
              << " more lines could not be read\n";
    m_out << report.summary(language) << '\n';
}
