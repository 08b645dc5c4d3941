/*
 * Turns the words after "try" into the fields of TryArguments and holds the help text. parse gives
 * the list to LineArguments::walk together with a callback for the options of try itself and a
 * list for the positional words. Values are checked here for form and range; whether a row to
 * write exists and accepts its values is settled later by TryCommand::run against the plan. A
 * caller looks at the returned text first, then at help, and uses port and folder after both.
 */
#include "TryArguments.h"

#include "NamedConfiguration.h"

QString TryArguments::helpText()
{
    return QStringLiteral(
               "Usage: gatewright-bus try PORT DIR [--cyclic SECONDS] [--json] [--write ROW=VALUE]\n"
               "                            [--log FILE] [--retries N]\n"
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
               "  --write ROW=VALUE    write VALUE to the slave of COB Setting row ROW (3 or S3; several\n"
               "                       values separated by commas for a row of several registers or\n"
               "                       coils, each from 0 to 65535); the option is the confirmation; it\n"
               "                       may be given more than once\n"

               "  --json               one JSON object with an object per row\n"
               "  --word-order high|low  order of the two registers of a float (default high first);\n"
               "                       ROW=high|low for one COB Request row (3 or R3), again per row\n"
               "%1"
               "\n"
               "After a time-out the line is left quiet for one more time-out: an answer in that time\n"
               "is told as late, with its delay. An answer is taken for a request only when its slave,\n"
               "function and byte count fit. PORT is a path (/dev/ttyUSB0); a name without a folder\n"
               "must be a file in the current folder.\n"
               "\n"
               "Exit codes: 0 every row answered, 1 some row failed or was skipped, 2 usage error or a\n"
               "file of the configuration that cannot be read (nothing is sent), 4 the port cannot be\n"
               "opened.\n")
        .arg(QLatin1String(LineArguments::helpText()));
}

QString TryArguments::parse(const QStringList &arguments)
{
    // Empty text means the option was accepted; anything else becomes the usage error that parse
    // returns.
    const auto takeOwn = [this](const QString &option, const QString &text) -> QString {
        const QString bad = QStringLiteral("%1: \"%2\" is not valid").arg(option, text);
        if (option == QLatin1String("--json")) {
            json = true;
        } else if (option == QLatin1String("--cyclic")) {
            // One second to one day. TryCommand::run multiplies by 1000, and 86400 gives
            // 86,400,000 ms, which still fits an int.
            const std::optional<int> seconds = LineArguments::number(text, 1, 86400);
            if (!seconds)
                return bad;
            cyclicSeconds = *seconds;
        } else if (option == QLatin1String("--write")) {
            // Without '=' the index is -1: left(-1) yields the whole text, so "3" alone still
            // parses as row 3. The test equals < 0 further down is what refuses it.
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            // The row as the table labels it (S3) or its number alone.
            QString rowText = text.left(equals).trimmed();
            if (rowText.startsWith(QLatin1Char('S'), Qt::CaseInsensitive))
                rowText.remove(0, 1);
            const std::optional<int> row = LineArguments::number(rowText, 1, 500);
            if (equals < 0 || !row || text.mid(equals + 1).trimmed().isEmpty())
                return bad;
            // The values stay unparsed text, since how many are allowed depends on the row.
            // Repeated options are appended, so the writes keep the order of the command line.
            writes.append({*row, text.mid(equals + 1)});
        } else if (option == QLatin1String("--word-order")) {
            // "high", "low", or per row: "R3=low" (the row of COB Request as the table labels it).
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            // With no '=' this is mid(0), the whole text, so one test covers both forms: "low"
            // gives "low", and "R3=low" gives "low" with "R3" left for the row.
            const QString word = text.mid(equals + 1);
            if (word != QLatin1String("high") && word != QLatin1String("low"))
                return bad;
            const FloatWords::Order chosen = word == QLatin1String("high") ? FloatWords::Order::HighWordFirst
                                                                           : FloatWords::Order::LowWordFirst;
            if (equals < 0) {
                order = chosen;
                return {};
            }
            QString rowText = text.left(equals).trimmed();
            if (rowText.startsWith(QLatin1Char('R'), Qt::CaseInsensitive))
                rowText.remove(0, 1);
            const std::optional<int> row = LineArguments::number(rowText, 1, 500);
            if (!row)
                return bad;
            // A later option for the same row replaces the earlier one. The general order is kept
            // apart, so it makes no difference whether it comes before or after the row's own.
            rowOrders.insert(*row, chosen);
        }
        return {};
    };
    QStringList positional;
    const QString problem =
        line.walk(arguments, {QStringLiteral("--json")},
                  {QStringLiteral("--cyclic"), QStringLiteral("--write"), QStringLiteral("--word-order")},
                  takeOwn, positional, help);
    // Help leaves before the positional words are counted, so "try --help" works without a port or
    // folder; both fields are then still empty.
    if (!problem.isEmpty() || help)
        return problem;
    if (positional.size() != 2)
        return QStringLiteral("a port and a configuration folder are needed");
    port = positional.at(0);
    if (port.trimmed().isEmpty())
        return QStringLiteral("the port is empty");
    if (positional.at(1).trimmed().isEmpty())
        return QStringLiteral("the configuration folder is empty");
    folder = NamedConfiguration::folder(positional.at(1));
    return {};
}
