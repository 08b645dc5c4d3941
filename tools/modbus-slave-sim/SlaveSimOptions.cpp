#include "SlaveSimOptions.h"

#include "BoundedFile.h"

#include <QRegularExpression>

namespace {

constexpr qint64 maxOptionFile = 1024 * 1024;

bool toNumber(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    // Base 0 follows the C notation: 0x10 is 16 and 010 is 8. The value is overwritten even when
    // the range check fails, so callers use it only after true.
    value = text.toInt(&ok, 0);
    return ok && value >= low && value <= high;
}

bool slaveNumber(const QString &text, int &slave)
{
    // 1 to 247 are the addresses Modbus gives to single slaves; 0 is for broadcasts.
    return toNumber(text, 1, 247, slave);
}

} // namespace

QString SlaveSimOptions::usage()
{
    return QStringLiteral(
        "Usage: modbus-slave-sim --link PATH [options]\n"
        "\n"
        "Answers as one or more Modbus RTU slaves on a pseudo-terminal published as PATH.\n"
        "Its bytes take the time they would take on a real line at the given rate.\n"
        "\n"
        "Options:\n"
        "  --link PATH                    symbolic link to the terminal that a program opens as its port\n"
        "  --baud N                       line rate in bits per second (default 9600, 0: no pacing)\n"
        "  --parity N|E|O                 parity of the line (default N); only the timing depends on it\n"
        "  --stop-bits 1|2                stop bits (default 2 without parity, 1 with parity)\n"
        "  --slave N                      a slave at address N (1 to 247) with the default values\n"
        "  --set N:TABLE:ADDRESS=V[,V...]\n"
        "                                 values from ADDRESS on; TABLE is coil, status, holding or input\n"
        "  --silent N                     slave N never answers\n"
        "  --exception N:FIRST-LAST=CODE  slave N answers requests touching FIRST..LAST with exception CODE\n"
        "  --delay N=MS                   slave N waits MS milliseconds before it answers\n"
        "  --bad-crc N                    slave N answers with a damaged CRC\n"
        "  --noise-before N               slave N's answers come right behind three bytes of noise\n"
        "  --file FILE                    more options, one a line without the leading dashes\n"
        "                                 (\"set 7:holding:100=1,2\"); lines starting with # are notes\n"
        "  --log FILE                     on exit, writes every request with its time (JSON lines)\n"
        "  -h, --help                     shows this text\n"
        "  --version                      shows the version\n"
        "\n"
        "Registers nobody set hold their own address; coils and statuses are on at odd addresses.\n"
        "Each request is also printed on standard output as a JSON line when it has arrived: its\n"
        "time in milliseconds since the start, slave, function, address, count and the reply.\n");
}

QString SlaveSimOptions::parse(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString option = arguments.at(i);
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            helpRequested = true;
            return {};
        }
        if (!option.startsWith(QLatin1String("--")))
            return QStringLiteral("unexpected argument %1").arg(option);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(option);
        const QString problem = take(option.mid(2), arguments.at(++i));
        if (!problem.isEmpty())
            return problem;
    }
    if (linkPath.isEmpty())
        return QStringLiteral("--link is required");
    const bool parityBit = parity != QLatin1String("N");
    bitsPerCharacter = 1 + 8 + (parityBit ? 1 : 0) + (stopBits != 0 ? stopBits : (parityBit ? 1 : 2));
    return {};
}

QString SlaveSimOptions::take(const QString &option, const QString &value)
{
    const QString bad = QStringLiteral("--%1: %2 is not valid").arg(option, value);
    int slave = 0;
    if (option == QLatin1String("link")) {
        linkPath = value;
    } else if (option == QLatin1String("log")) {
        logPath = value;
    } else if (option == QLatin1String("file")) {
        return readFile(value);
    } else if (option == QLatin1String("baud")) {
        if (!toNumber(value, 0, 4000000, baud))
            return bad;
    } else if (option == QLatin1String("parity")) {
        parity = value.toUpper();
        if (parity != QLatin1String("N") && parity != QLatin1String("E") && parity != QLatin1String("O"))
            return bad;
    } else if (option == QLatin1String("stop-bits")) {
        if (!toNumber(value, 1, 2, stopBits))
            return bad;
    } else if (option == QLatin1String("slave") || option == QLatin1String("silent") ||
               option == QLatin1String("bad-crc") || option == QLatin1String("noise-before")) {
        if (!slaveNumber(value, slave))
            return bad;
        SimSlave &simulated = slaves.slave(slave);
        simulated.silent = simulated.silent || option == QLatin1String("silent");
        simulated.damagedCrc = simulated.damagedCrc || option == QLatin1String("bad-crc");
        simulated.noiseBefore = simulated.noiseBefore || option == QLatin1String("noise-before");
    } else if (option == QLatin1String("delay")) {
        const QStringList parts = value.split(QLatin1Char('='));
        int ms = 0;
        if (parts.size() != 2 || !slaveNumber(parts.at(0), slave) || !toNumber(parts.at(1), 0, 600000, ms))
            return bad;
        slaves.slave(slave).delayMs = ms;
    } else if (option == QLatin1String("exception")) {
        static const QRegularExpression form(QStringLiteral("^(\\w+):(\\w+)-(\\w+)=(\\w+)$"));
        const QRegularExpressionMatch match = form.match(value);
        SimSlave::ExceptionRange range;
        if (!match.hasMatch() || !slaveNumber(match.captured(1), slave) ||
            !toNumber(match.captured(2), 0, 65535, range.first) ||
            !toNumber(match.captured(3), 0, 65535, range.last) ||
            !toNumber(match.captured(4), 1, 255, range.code))
            return bad;
        slaves.slave(slave).exceptions.append(range);
    } else if (option == QLatin1String("set")) {
        static const QRegularExpression form(QStringLiteral("^(\\w+):(\\w+):(\\w+)=(.+)$"));
        const QRegularExpressionMatch match = form.match(value);
        SimSlave::Table table{};
        int address = 0;
        if (!match.hasMatch() || !slaveNumber(match.captured(1), slave) ||
            !SimSlave::tableFromWord(match.captured(2), table) ||
            !toNumber(match.captured(3), 0, 65535, address))
            return bad;
        SimSlave &simulated = slaves.slave(slave);
        for (const QString &text : match.captured(4).split(QLatin1Char(','))) {
            int number = 0;
            if (!toNumber(text.trimmed(), -32768, 65535, number) || address > 65535)
                return bad;
            simulated.setValue(table, address++, quint16(number));
        }
    } else {
        return QStringLiteral("unknown option --%1").arg(option);
    }
    return {};
}

QString SlaveSimOptions::readFile(const QString &path)
{
    QString problem;
    const std::optional<QByteArray> bytes = BoundedFile::read(path, maxOptionFile, problem);
    if (!bytes)
        return problem;
    int lineNumber = 0;
    for (const QString &rawLine : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        // Blank lines and notes count too, so the number in a message is the line's place in the
        // file.
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString error = blank < 0 ? QStringLiteral("an option and its value are expected")
                                        : take(line.left(blank), line.mid(blank + 1).trimmed());
        if (!error.isEmpty())
            return QStringLiteral("%1, line %2: %3").arg(path).arg(lineNumber).arg(error);
    }
    return {};
}
