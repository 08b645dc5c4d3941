#include "RequestCommand.h"

#include "AtomicFile.h"
#include "LanguageTable.h"
#include "LineArguments.h"
#include "NamedConfiguration.h"
#include "RowText.h"
#include "TrialPlan.h"
#include "TypedRequest.h"

#include <QDir>
#include <QEventLoop>

QString RequestCommand::helpText()
{
    return QStringLiteral(
               "Usage: gatewright-bus request PORT DIR SLAVE FN ADDRESS COUNT [VALUES] [--write]\n"
               "\n"
               "Sends one Modbus request on the serial port PORT, at the line settings of the\n"
               "configuration folder DIR, and shows its outcome as the trial shows a row's.\n"
               "FN 1 to 4 reads COUNT coils, input statuses, holding or input registers from ADDRESS\n"
               "of SLAVE (1 to 247). FN 5, 6, 15 or 16 writes VALUES (COUNT of them, separated by\n"
               "commas, each from 0 to 65535; coils 0 or 1) and needs --write: the option is the\n"
               "confirmation that the write may move machinery.\n"
               "\n"
               "Options:\n"
               "  --write              confirms a write\n"
               "%1"
               "\n"
               "Exit codes: 0 answered, 1 an exception, no answer, a damaged or late answer, 2 usage\n"
               "error (a write without --write included), 4 the port cannot be opened.\n")
        .arg(QLatin1String(LineArguments::helpText()));
}

int RequestCommand::usageError(const QString &message)
{
    m_err << "gatewright-bus request: " << message << "\nTry 'gatewright-bus request --help'.\n";
    return UsageError;
}

int RequestCommand::run(const QStringList &arguments)
{
    LineArguments line;
    bool confirmed = false;
    QStringList positional;
    bool help = false;
    const QString problem = line.walk(
        arguments, {QStringLiteral("--write")}, {},
        [&](const QString &, const QString &) {
            confirmed = true;
            return QString();
        },
        positional, help);
    if (!problem.isEmpty())
        return usageError(problem);
    if (help) {
        m_out << helpText();
        return Answered;
    }
    if (positional.size() != 6 && positional.size() != 7)
        return usageError(
            QStringLiteral("PORT DIR SLAVE FN ADDRESS COUNT and, for a write, VALUES are needed"));
    const QString port = positional.at(0);
    if (port.trimmed().isEmpty())
        return usageError(QStringLiteral("the port is empty"));
    const QString folder = NamedConfiguration::folder(positional.at(1));
    if (!QDir(folder).exists())
        return usageError(QStringLiteral("the configuration folder %1 does not exist").arg(positional.at(1)));
    TypedRequest::Request request;
    const std::optional<int> slave = LineArguments::number(positional.at(2), 0, 65535);
    const std::optional<int> function = LineArguments::number(positional.at(3), 0, 65535);
    const std::optional<int> address = LineArguments::number(positional.at(4), 0, 65535);
    const std::optional<int> count = LineArguments::number(positional.at(5), 0, 65535);
    if (!slave || !function || !address || !count)
        return usageError(QStringLiteral("SLAVE, FN, ADDRESS and COUNT are whole numbers from 0 to 65535"));
    request.slave = *slave;
    request.function = *function;
    request.address = *address;
    request.count = *count;
    if (positional.size() == 7) {
        for (const QString &text : positional.at(6).split(QLatin1Char(','))) {
            const std::optional<int> value = LineArguments::number(text, 0, 65535);
            if (!value)
                return usageError(
                    QStringLiteral("\"%1\" is not a value from 0 to 65535").arg(text.trimmed()));
            request.values.append(quint16(*value));
        }
    }
    const QString refusal = TypedRequest::check(request);
    if (!refusal.isEmpty())
        return usageError(refusal);
    if (request.isWrite() && !confirmed)
        return usageError(
            QStringLiteral("function %1 writes to the slave: --write confirms it").arg(request.function));

    LanguageTable language;
    language.Fill_Default_Language();
    const TrialPlan plan = TrialPlan::fromFolder(folder, language);
    TypedRequest typed;
    typed.setLine(line.over(plan.line));
    typed.traffic().keepAllText(!line.logPath.isEmpty());
    QEventLoop loop;
    QObject::connect(&typed, &TypedRequest::finished, &loop, &QEventLoop::quit);
    if (!typed.start(port, request)) {
        m_err << "gatewright-bus request: " << typed.endText() << '\n';
        return PortNotOpened;
    }
    loop.exec();

    const RowResult &result = typed.result();
    QString text = QStringLiteral("slave %1, function %2, address %3, count %4: %5")
                       .arg(request.slave)
                       .arg(request.function, 2, 10, QLatin1Char('0'))
                       .arg(request.address)
                       .arg(request.count)
                       .arg(RowText::outcomeLine(result, request.isRegisters(), language));
    if (typed.end() == TypedRequest::End::PortLost)
        text += QStringLiteral("; the port went away: ") + typed.endText();
    m_out << text << '\n';
    if (!line.logPath.isEmpty()) {
        const QString writeProblem = AtomicFile::write(line.logPath, typed.traffic().text());
        if (!writeProblem.isEmpty()) {
            m_err << "gatewright-bus request: " << writeProblem << '\n';
            return Failed;
        }
    }
    return result.outcome == RowResult::Outcome::Answered ? Answered : Failed;
}
