#include "LineArguments.h"

#include "IntegerText.h"

std::optional<int> LineArguments::number(const QString &text, int low, int high)
{
    const std::optional<qint32> value = IntegerText::parse(text.trimmed());
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return *value;
}

const QStringList &LineArguments::flags()
{
    static const QStringList names{QStringLiteral("--one-stop-bit")};
    return names;
}

const QStringList &LineArguments::valued()
{
    static const QStringList names{QStringLiteral("--baud"),    QStringLiteral("--parity"),
                                   QStringLiteral("--timeout"), QStringLiteral("--delay"),
                                   QStringLiteral("--retries"), QStringLiteral("--log")};
    return names;
}

bool LineArguments::take(const QString &option, const QString &value, QString &problem)
{
    problem = QStringLiteral("%1: \"%2\" is not valid").arg(option, value);
    if (option == QLatin1String("--one-stop-bit")) {
        oneStopBit = true;
    } else if (option == QLatin1String("--baud")) {
        if (!(baud = number(value, 50, 4000000)))
            return false;
    } else if (option == QLatin1String("--parity")) {
        QSerialPort::Parity chosen{};
        if (!TrialLine::parityFromText(value, chosen))
            return false;
        parity = chosen;
    } else if (option == QLatin1String("--timeout")) {
        if (!(timeoutMs = number(value, 1, 65535)))
            return false;
    } else if (option == QLatin1String("--delay")) {
        if (!(delayMs = number(value, 0, 65535)))
            return false;
    } else if (option == QLatin1String("--retries")) {
        const std::optional<int> tries = number(value, 0, 10);
        if (!tries)
            return false;
        retries = *tries;
    } else if (option == QLatin1String("--log")) {
        if (value.isEmpty())
            return false;
        logPath = value;
    } else {
        problem = QStringLiteral("unknown option %1").arg(option);
        return false;
    }
    problem.clear();
    return true;
}

QString LineArguments::walk(const QStringList &arguments, const QStringList &ownFlags,
                            const QStringList &ownValued, const OwnOption &takeOwn, QStringList &positional,
                            bool &help)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            help = true;
            return {};
        }
        const bool isOption = argument.startsWith(QLatin1Char('-')) && argument.size() > 1;
        if (!isOption) {
            positional.append(argument);
            continue;
        }
        const bool flag = ownFlags.contains(argument) || flags().contains(argument);
        const bool withValue = ownValued.contains(argument) || valued().contains(argument);
        if (!flag && !withValue)
            return QStringLiteral("unknown option %1").arg(argument);
        if (withValue && i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(argument);
        const QString value = withValue ? arguments.at(++i) : QString();
        QString problem;
        if (ownFlags.contains(argument) || ownValued.contains(argument))
            problem = takeOwn(argument, value);
        else
            take(argument, value, problem);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

TrialLine LineArguments::over(const TrialLine &configured) const
{
    TrialLine line = configured;
    line.baud = baud.value_or(line.baud);
    line.parity = parity.value_or(line.parity);
    line.oneStopBit = oneStopBit;
    line.timeoutMs = timeoutMs.value_or(line.timeoutMs);
    line.delayMs = delayMs.value_or(line.delayMs);
    line.retries = retries;
    return line;
}

const char *LineArguments::helpText()
{
    return "  --baud N, --parity N|E|O, --one-stop-bit, --timeout MS, --delay MS\n"
           "                       line settings for this run instead of the configuration's\n"
           "  --retries N          send a request again up to N times after a time-out or a damaged\n"
           "                       answer (default 0, as the converter)\n"
           "  --log FILE           write every frame on the line to FILE, one line each: time in ms,\n"
           "                       TX/RX, slave, function, bytes in hex and what was made of it\n";
}
