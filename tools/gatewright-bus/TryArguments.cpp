#include "TryArguments.h"

#include "IntegerText.h"
#include "TrialLine.h"

namespace {

std::optional<int> number(const QString &text, int low, int high)
{
    const std::optional<qint32> value = IntegerText::parse(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return *value;
}

} // namespace

const char *TryArguments::helpText()
{
    return "Usage: gatewright-bus try PORT DIR [--cyclic SECONDS] [--json] [--write ROW=VALUE]\n"
           "\n"
           "Sends the Modbus requests of the configuration folder DIR on the serial port PORT, with\n"
           "the configuration's line settings, and shows row by row what the slaves answered.\n"
           "Every COB Request row is read once, in table order; rows with errors of the check are\n"
           "skipped. Nothing is ever written unless --write names the row and the values.\n"
           "\n"
           "Options:\n"
           "  --cyclic SECONDS     then poll the cyclic rows for SECONDS as the converter does and\n"
           "                       show per row the counts and periods, and the measured cycle\n"
           "                       against the estimated one\n"
           "  --write ROW=VALUE    write VALUE to the slave of COB Setting row ROW (several values\n"
           "                       separated by commas for a row of several registers or coils);\n"
           "                       the option is the confirmation; it may be given more than once\n"
           "  --json               one JSON object with an object per row\n"
           "  --word-order high|low  order of the two registers of a float (default high first)\n"
           "  --baud N, --parity N|E|O, --one-stop-bit, --timeout MS, --delay MS\n"
           "                       line settings for this trial instead of the configuration's\n"
           "\n"
           "Exit codes: 0 every row answered, 1 some row failed or was skipped, 2 usage error or a\n"
           "file of the configuration that cannot be read (nothing is sent), 4 the port cannot be\n"
           "opened.\n";
}

QString TryArguments::parse(const QStringList &arguments)
{
    QStringList positional;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            help = true;
            return {};
        }
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--one-stop-bit")) {
            oneStopBit = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            const std::optional<QString> text = value();
            if (!text)
                return QStringLiteral("%1 needs a value").arg(argument);
            const QString bad = QStringLiteral("%1: \"%2\" is not valid").arg(argument, *text);
            if (argument == QLatin1String("--cyclic")) {
                const std::optional<int> seconds = number(*text, 1, 86400);
                if (!seconds)
                    return bad;
                cyclicSeconds = *seconds;
            } else if (argument == QLatin1String("--write")) {
                const qsizetype equals = text->indexOf(QLatin1Char('='));
                const std::optional<int> row = number(text->left(equals), 1, 500);
                if (equals < 0 || !row || text->mid(equals + 1).trimmed().isEmpty())
                    return bad;
                writes.append({*row, text->mid(equals + 1)});
            } else if (argument == QLatin1String("--word-order")) {
                if (*text != QLatin1String("high") && *text != QLatin1String("low"))
                    return bad;
                order = *text == QLatin1String("high") ? FloatWords::Order::HighWordFirst
                                                       : FloatWords::Order::LowWordFirst;
            } else if (argument == QLatin1String("--baud")) {
                if (!(baud = number(*text, 50, 4000000)))
                    return bad;
            } else if (argument == QLatin1String("--parity")) {
                QSerialPort::Parity chosen{};
                if (!TrialLine::parityFromText(*text, chosen))
                    return bad;
                parity = chosen;
            } else if (argument == QLatin1String("--timeout")) {
                if (!(timeoutMs = number(*text, 1, 65535)))
                    return bad;
            } else if (argument == QLatin1String("--delay")) {
                if (!(delayMs = number(*text, 0, 65535)))
                    return bad;
            } else {
                return QStringLiteral("unknown option %1").arg(argument);
            }
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2)
        return QStringLiteral("a port and a configuration folder are needed");
    port = positional.at(0);
    folder = positional.at(1);
    return {};
}
