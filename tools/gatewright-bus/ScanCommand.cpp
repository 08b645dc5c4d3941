#include "ScanCommand.h"

#include "AtomicFile.h"
#include "LanguageTable.h"
#include "LineArguments.h"
#include "NamedConfiguration.h"
#include "PlatformSignals.h"
#include "RowText.h"
#include "SlaveScan.h"
#include "TrialPlan.h"

#include <QDir>
#include <QEventLoop>
#include <QSocketNotifier>

namespace {

constexpr int progressSteps = 10;

} // namespace

QString ScanCommand::helpText()
{
    return QStringLiteral(
               "Usage: gatewright-bus scan PORT DIR [--from N] [--to M] [--function F] [--address A]\n"
               "\n"
               "Finds the slaves on the Modbus line at serial port PORT: one read to every slave address\n"
               "from N to M (default 1 to 247), at the line settings of the configuration folder DIR and\n"
               "its time-out, one address after the other, and a line per address that answered: the\n"
               "value, an exception, a damaged or a late answer, and the response time. It takes at most\n"
               "the range times the time-out and the request on the line. Ctrl-C stops it.\n"
               "\n"
               "Options:\n"
               "  --from N, --to M     the addresses asked (1 to 247)\n"
               "  --function F         1 coil, 2 input status, 3 holding register (default), 4 input\n"
               "                       register\n"
               "  --address A          the item read (default 0)\n"
               "%1"
               "\n"
               "Exit codes: 0 some slave answered, 1 none did (or the scan was stopped or the port went\n"
               "away), 2 usage error, 4 the port cannot be opened.\n")
        .arg(QLatin1String(LineArguments::helpText()));
}

int ScanCommand::usageError(const QString &message)
{
    m_err << "gatewright-bus scan: " << message << "\nTry 'gatewright-bus scan --help'.\n";
    return UsageError;
}

int ScanCommand::run(const QStringList &arguments)
{
    LineArguments line;
    int first = 1;
    int last = 247;
    int function = 3;
    int address = 0;
    const auto takeOwn = [&](const QString &option, const QString &text) -> QString {
        const bool isAddress = option == QLatin1String("--address");
        const bool isFunction = option == QLatin1String("--function");
        const std::optional<int> value = LineArguments::number(text, isAddress ? 0 : 1,
                                                               isAddress    ? 65535
                                                               : isFunction ? 4
                                                                            : 247);
        if (!value)
            return QStringLiteral("%1: \"%2\" is not valid").arg(option, text);
        (option == QLatin1String("--from") ? first
         : option == QLatin1String("--to") ? last
         : isFunction                      ? function
                                           : address) = *value;
        return {};
    };
    QStringList positional;
    bool help = false;
    const QString problem = line.walk(arguments, {},
                                      {QStringLiteral("--from"), QStringLiteral("--to"),
                                       QStringLiteral("--function"), QStringLiteral("--address")},
                                      takeOwn, positional, help);
    if (!problem.isEmpty())
        return usageError(problem);
    if (help) {
        m_out << helpText();
        return SomeAnswered;
    }
    if (positional.size() != 2)
        return usageError(QStringLiteral("a port and a configuration folder are needed"));
    const QString port = positional.at(0);
    if (port.trimmed().isEmpty())
        return usageError(QStringLiteral("the port is empty"));
    if (first > last)
        return usageError(QStringLiteral("--from %1 is past --to %2").arg(first).arg(last));
    const QString folder = NamedConfiguration::folder(positional.at(1));
    if (!QDir(folder).exists())
        return usageError(QStringLiteral("the configuration folder %1 does not exist").arg(positional.at(1)));

    LanguageTable language;
    language.Fill_Default_Language();
    const TrialPlan plan = TrialPlan::fromFolder(folder, language);
    SlaveScan scan;
    scan.setLine(line.over(plan.line));
    scan.setRead(function, address);
    scan.traffic().keepAllText(!line.logPath.isEmpty());
    m_err << "gatewright-bus scan: " << port << ", " << line.over(plan.line).text() << ", slaves " << first
          << " to " << last << '\n';
    m_err.flush();

    QEventLoop loop;
    QObject::connect(&scan, &SlaveScan::finished, &loop, &QEventLoop::quit);
    QObject::connect(&scan, &SlaveScan::hit, &loop, [&](const SlaveScan::Hit &hit) {
        m_out << "slave " << hit.slave << ": "
              << RowText::outcomeLine(hit.result(), scan.function() >= 3, language) << '\n';
        m_out.flush();
    });
    const int step = std::max(1, (last - first + 1) / progressSteps);
    QObject::connect(&scan, &SlaveScan::progress, &loop, [&](int asked, int total) {
        if (asked % step == 0 && asked < total) {
            m_err << "gatewright-bus scan: " << asked << " of " << total << " asked\n";
            m_err.flush();
        }
    });
    PlatformSignals endRequests;
    std::unique_ptr<QSocketNotifier> stopper;
    if (endRequests.isWatching()) {
        stopper = std::make_unique<QSocketNotifier>(endRequests.socket(), QSocketNotifier::Read);
        QObject::connect(stopper.get(), &QSocketNotifier::activated, &loop, [&] {
            endRequests.take();
            scan.stop();
        });
    }
    if (!scan.start(port, first, last)) {
        m_err << "gatewright-bus scan: " << scan.endText() << '\n';
        return PortNotOpened;
    }
    loop.exec();

    QStringList found;
    for (const SlaveScan::Hit &hit : scan.hits())
        found.append(QString::number(hit.slave));
    m_out << found.size() << " of " << scan.asked() << " addresses answered"
          << (found.isEmpty() ? QString() : QStringLiteral(": ") + found.join(QStringLiteral(", ")));
    if (scan.end() == SlaveScan::End::Stopped)
        m_out << "; stopped";
    else if (scan.end() == SlaveScan::End::PortLost)
        m_out << "; the port went away: " << scan.endText();
    m_out << '\n';
    if (!line.logPath.isEmpty()) {
        const QString writeProblem = AtomicFile::write(line.logPath, scan.traffic().text());
        if (!writeProblem.isEmpty()) {
            m_err << "gatewright-bus scan: " << writeProblem << '\n';
            return NoneAnswered;
        }
    }
    return found.isEmpty() || scan.end() != SlaveScan::End::Finished ? NoneAnswered : SomeAnswered;
}
