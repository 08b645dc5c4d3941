#include "SimOptions.h"

#include "BootloaderDevice.h"
#include "IntegerText.h"

namespace {

// Changes target only when the text parses and is not below lowest. With lowest 1, --baud refuses
// "0", so a rate of 0, meaning no delay, comes only from leaving the option out.
QString readNumber(const QString &option, const QString &text, int lowest, int &target)
{
    const auto value = IntegerText::parse(text);
    // The user's text is filled in last, so a "%1" typed in it is not taken for a place to fill.
    if (!value || *value < lowest)
        return QStringLiteral("%1 needs a whole number of at least %2, not \"%3\"")
            .arg(option)
            .arg(lowest)
            .arg(text);
    target = *value;
    return {};
}

} // namespace

QString SimOptions::parse(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            // Parsing goes on, so a wrong argument after --help is still reported.
            helpRequested = true;
            continue;
        }
        // Checked before the value is fetched, so an unknown last argument is called unknown
        // rather than said to lack a value.
        const bool takesValue = option == QLatin1String("--link") || option == QLatin1String("--baud") ||
                                option == QLatin1String("--program-ms") ||
                                option == QLatin1String("--latency-ms") ||
                                option == QLatin1String("--fault") || option == QLatin1String("--dump");
        if (!takesValue)
            return QStringLiteral("unknown argument \"%1\"").arg(option);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(option);
        const QString &value = arguments.at(++i);

        QString problem;
        // The final branch stands for --dump. An option added to takesValue needs its own branch
        // here, or its value would end up in dumpFolder.
        if (option == QLatin1String("--link"))
            linkPath = value;
        else if (option == QLatin1String("--baud"))
            problem = readNumber(option, value, 1, baud);
        else if (option == QLatin1String("--program-ms"))
            problem = readNumber(option, value, 0, programMs);
        else if (option == QLatin1String("--latency-ms"))
            problem = readNumber(option, value, 0, latencyMs);
        else if (option == QLatin1String("--fault"))
            problem = faults.add(value);
        else
            dumpFolder = value;
        if (!problem.isEmpty())
            return problem;
    }
    // Help can be asked for without a link.
    if (!helpRequested && linkPath.isEmpty())
        return QStringLiteral("--link PATH is required");
    return {};
}

QString SimOptions::usage()
{
    return QStringLiteral(
               "Usage: bootloader-sim --link PATH [--baud N] [--program-ms N] [--latency-ms N]\n"
               "                      [--fault KIND[:N]]... [--dump DIR]\n"
               "\n"
               "Simulates the device's boot loader on a pseudo-terminal. PATH becomes a symbolic link\n"
               "to the terminal; give it to the updater as its port. Prints \"ready PATH\" once the\n"
               "port can be opened and serves until SIGTERM or SIGINT.\n"
               "\n"
               "Memories: program and external, 512 KiB each, erased to FF. Refused frames are\n"
               "answered with \"%1\".\n"
               "\n"
               "Options:\n"
               "  --link PATH        where to put the link (an existing link there is replaced,\n"
               "                     any other file is left alone and the simulator stops)\n"
               "  --baud N           send and receive at N baud, 10 bits a byte (default: no delay)\n"
               "  --program-ms N     time to program one block or the check record (default 0)\n"
               "  --latency-ms N     delay before every answer, as a USB serial adapter adds (default 0)\n"
               "  --fault KIND[:N]   misbehave; may be given several times:\n"
               "      nak[:N]        refuse the next N writes (blocks and check record; default 1)\n"
               "      badsum[:N]     send the next N read replies with a wrong checksum (default 1)\n"
               "      silent[:N]     answer N frames, then nothing more (default 0)\n"
               "      flip[:N]       flip one bit of the N-th block written (default 1)\n"
               "      hangup[:N]     answer N frames, then close the terminal (default 0)\n"
               "      late[:N[:MS]]  answer the N-th frame MS milliseconds late (defaults 1 and 600);\n"
               "                     later answers wait behind it, as on a real line\n"
               "  --dump DIR         on exit write program.bin, external.bin and log.jsonl into DIR\n"
               "  -h, --help         show this text\n"
               "  --version          show the version\n"
               "\n"
               "Exit status:\n"
               "  0  ended by SIGTERM or SIGINT\n"
               "  1  the terminal, the link or the dump could not be made\n"
               "  2  usage error\n")
        .arg(QString::fromLatin1(BootloaderDevice::Refusal));
}
