#include "SerUpdateOptions.h"

#include "IntegerText.h"
#include "LinkSettings.h"

namespace {

constexpr int PositionalCount = 7;
// The upper limit of --retries, also quoted in its error message.
constexpr int MostRetries = 1000;

// "--name value" or "--name=value"; advances 'at' past what it used.
QString optionValue(const QStringList &arguments, qsizetype &at, const QString &name, bool &missing)
{
    const QString &argument = arguments.at(at);
    // For "--retries=5" the name has 9 characters, so the value starts at index 10. 'at' stays
    // put, because only one argument was used.
    if (argument.startsWith(name + QLatin1Char('=')))
        return argument.mid(name.size() + 1);
    if (at + 1 >= arguments.size()) {
        // A flag of its own tells a name at the end of the line from a value that is given but
        // empty.
        missing = true;
        return {};
    }
    // The next argument is taken as the value whatever it looks like, even if it begins with two
    // dashes. Moving 'at' keeps the loop in parse() from reading it a second time.
    return arguments.at(++at);
}

} // namespace

QString SerUpdateOptions::parse(const QStringList &arguments)
{
    bool optionsEnded = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &argument = arguments.at(at);
        // "-h" is the usual short form of --help; no port is named "-h".
        if (!optionsEnded && argument == QLatin1String("-h")) {
            helpRequested = true;
            continue;
        }
        if (optionsEnded || !argument.startsWith(QLatin1String("--")) || argument == QLatin1String("--")) {
            if (!optionsEnded && argument == QLatin1String("--"))
                optionsEnded = true;
            else
                updaterArguments.append(argument);
            continue;
        }
        bool missing = false;
        if (argument == QLatin1String("--help")) {
            helpRequested = true;
        } else if (argument == QLatin1String("--quiet")) {
            quiet = true;
        } else if (argument == QLatin1String("--retries") ||
                   argument.startsWith(QLatin1String("--retries="))) {
            const QString text = optionValue(arguments, at, QStringLiteral("--retries"), missing);
            const auto value = IntegerText::parse(text);
            if (missing || !value || *value < 1 || *value > MostRetries)
                return QStringLiteral("--retries needs a whole number from 1 to %1, not \"%2\"")
                    .arg(MostRetries)
                    .arg(text);
            retries = *value;
        } else if (argument == QLatin1String("--trace") || argument.startsWith(QLatin1String("--trace="))) {
            traceFile = optionValue(arguments, at, QStringLiteral("--trace"), missing);
            if (missing || traceFile.isEmpty())
                return QStringLiteral("--trace needs a file name");
        } else if (argument == QLatin1String("--read-image") ||
                   argument.startsWith(QLatin1String("--read-image="))) {
            readImageFolder = optionValue(arguments, at, QStringLiteral("--read-image"), missing);
            if (missing || readImageFolder.isEmpty())
                return QStringLiteral("--read-image needs a folder");
        } else if (argument == QLatin1String("--start")) {
            startApplication = true;
        } else if (argument == QLatin1String("--probe")) {
            probe = true;
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    if (helpRequested)
        return {};
    if (probe)
        return updaterArguments.size() == 1 && !readsImage() ? QString()
                                                             : QStringLiteral("--probe takes only the port");
    if (readsImage())
        return readImageProblem();
    if (startApplication)
        return QStringLiteral("--start goes only with --read-image");
    if (updaterArguments.size() != PositionalCount)
        return QStringLiteral(
                   "expected %1 arguments (PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE_FOLDER), got %2")
            .arg(PositionalCount)
            .arg(updaterArguments.size());
    return {};
}

// The port must stand alone: option words or a firmware file left over from an update command are
// refused rather than ignored.
QString SerUpdateOptions::readImageProblem() const
{
    if (updaterArguments.size() != 1)
        return QStringLiteral("--read-image takes only the port, got %1 arguments")
            .arg(updaterArguments.size());
    return {};
}

QString SerUpdateOptions::usage()
{
    return QStringLiteral(
               "Usage: ser-update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE_FOLDER [--retries N] "
               "[--quiet]\n"
               "                  [--trace FILE]\n"
               "       ser-update PORT --read-image DIR [--start] [--retries N] [--quiet] [--trace FILE]\n"
               "       ser-update --probe PORT\n"
               "\n"
               "Writes the firmware and the configuration image into the device through its boot loader,\n"
               "with the same automatic sequence as the update window, and reports on the terminal. The\n"
               "device must be in its boot loader. When every requested part succeeded, the device\n"
               "application is started.\n"
               "\n"
               "Output: each change of the three status lines (INIT, FIRMWARE, PROJECT), a progress bar\n"
               "on a terminal or percentage lines otherwise, every repeated block (\"attempt i of N\"),\n"
               "and a summary: bytes sent and received, seconds, kbit/s on the line (10 bits a byte),\n"
               "retries.\n"
               "\n"
               "  PORT          serial device: /dev/ttyUSB0, a pseudo-terminal, or \\\\.\\COM3 on Windows\n"
               "  FW            write the firmware file (any other word, such as NO: do not)\n"
               "  FR            read the firmware back and compare it (only together with FW)\n"
               "  PW            write Bank1.bin and Bank2.bin of IMAGE_FOLDER\n"
               "  PR            read them back and compare them (only together with PW)\n"
               "  FIRMWARE      the firmware image file\n"
               "  IMAGE_FOLDER  the folder of Bank1.bin and Bank2.bin (names matched without regard\n"
               "                to case)\n"
               "Option words are matched without regard to case.\n"
               "\n"
               "Options:\n"
               "  --retries N   try each block, sector or check record at most N times (default %1)\n"
               "  --quiet       print errors only\n"
               "  --trace FILE  write a timestamped log of every frame sent and every answer received\n"
               "  --read-image DIR  read the image out of the device into DIR instead (see below)\n"
               "  --start       after --read-image, start the device application\n"
               "  --probe       only ask the boot loader on PORT for one block, within 2 s: exit 0\n"
               "                when it answers, 5 when it does not, 4 when the port does not open\n"
               "  -h, --help    show this text\n"
               "  --version     show the version\n"
               "\n"
               "Reading the image:\n"
               "--read-image DIR reads the configuration image out of the device instead: it opens the\n"
               "boot loader as an update does, reads bank 1 (2048 bytes at 0x68000), checks its checksum,\n"
               "reads as many 32-byte records of bank 2 (at 0x50000) as bank 1 counts, and writes\n"
               "DIR/bank1.bin and DIR/bank2.bin, each replaced whole. The device stays in its boot\n"
               "loader unless --start is given. gatewright-image decompose turns the files into a\n"
               "configuration.\n"
               "\n"
               "Exit status:\n"
               "  0  every requested part succeeded and the start command was sent\n"
               "  1  interrupted (Ctrl+C or SIGTERM)\n"
               "  2  usage error\n"
               "  3  nothing requested: neither FW nor PW\n"
               "  4  device not found: the port cannot be opened, or was lost before the start frame\n"
               "  5  firmware failed: file missing, a block kept failing, the port was lost, or the\n"
               "     read-back differs\n"
               "  6  configuration failed: image file missing, a block kept failing, the port was lost,\n"
               "     or the read-back differs\n"
               "Exit status of --read-image: 0 bank1.bin and bank2.bin written, 1 interrupted, 2 usage\n"
               "error, 4 device not found, 6 a block kept failing, the port was lost or the files could\n"
               "not be written, 7 no configuration in the device (bank 1 erased, its checksum wrong, or\n"
               "more than 1024 records); nothing is written unless the exit status is 0.\n")
        .arg(LinkSettings::DefaultMaxAttempts);
}
