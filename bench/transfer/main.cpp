// Times a firmware write with read-back by ser-update against the simulated device at
// 115200 baud and compares it with the time the line itself needs.

#include "LineTraffic.h"

#include "AtomicFile.h"
#include "IntegerText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Baud = 115200;
constexpr int FirmwareSize = 114688; // 448 blocks of 256 bytes: program area 0 exactly
// Where the read-back check looks in the dumped program memory: the firmware fills 0x8000 up to,
// but not including, 0x24000.
constexpr quint32 FirmwareAddress = 0x8000;
// In seconds, charged once per acknowledgement: 100 of them add 1 s to the floor.
constexpr double QuietGap = 0.010;
// The highest ratio of elapsed time to floor that is still reported as met.
constexpr double Goal = 1.03;
// The update's own fixed pauses in a firmware write with read-back: after the port opened, after
// INIT, before and after the check record, after the firmware part, before the start frame and
// before closing.
constexpr double FixedPauses = 1.2 + 0.5 + 0.2 + 0.3 + 0.5 + 0.1 + 0.1;
constexpr int UpdateLimitMs = 10 * 60 * 1000;

// The two times stay text because they go straight onto the simulator's command line;
// parseArguments has checked them by then. An empty keepFolder means the work is done in the
// temporary folder.
struct Settings {
    QString binFolder;
    QString latencyMs = QStringLiteral("0");
    QString programMs = QStringLiteral("0");
    QString keepFolder;
};

void say(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Returns the exit code 1 so that main can report and leave in one statement.
int fail(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("transfer-bench: ") + text + QLatin1Char('\n')), stderr);
    return 1;
}

QString usage()
{
    // The figures in this text are written out by hand, so a change to Baud, FirmwareSize,
    // QuietGap or FixedPauses has to be repeated here.
    return QStringLiteral(
        "Usage: transfer-bench [--bin DIR] [--latency-ms N] [--program-ms N] [--keep DIR]\n"
        "\n"
        "Writes a 114,688-byte firmware with read-back through ser-update into\n"
        "bootloader-sim --baud 115200 and prints the elapsed time, the floor (bytes both\n"
        "ways x 10 / 115200 + 10 ms per acknowledgement + the update's fixed pauses of\n"
        "2.9 s) and their ratio.\n"
        "\n"
        "  --bin DIR          folder of ser-update and bootloader-sim (default: beside this program)\n"
        "  --latency-ms N     answer delay of the simulated adapter (default 0)\n"
        "  --program-ms N     programming time per block of the simulated device (default 0)\n"
        "  --keep DIR         keep the firmware and the simulator's dump in DIR\n");
}

// Returns an empty text or the problem.
QString parseArguments(const QStringList &arguments, Settings &settings)
{
    // Each option takes a value, so the value is checked for before the name is looked at: an
    // unknown word at the very end is reported as needing a value, not as unknown.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(option);
        const QString &value = arguments.at(++i);
        if (option == QLatin1String("--bin")) {
            settings.binFolder = value;
        } else if (option == QLatin1String("--keep")) {
            settings.keepFolder = value;
        } else if (option == QLatin1String("--latency-ms") || option == QLatin1String("--program-ms")) {
            const auto number = IntegerText::parse(value);
            if (!number || *number < 0)
                return QStringLiteral("%1 needs a whole number of at least 0").arg(option);
            (option == QLatin1String("--latency-ms") ? settings.latencyMs : settings.programMs) =
                QString::number(*number);
        } else {
            return QStringLiteral("unknown argument \"%1\"").arg(option);
        }
    }
    return {};
}

// The same bytes on every run, none of them left at the erased value by accident.
QByteArray makeFirmware()
{
    QByteArray firmware(FirmwareSize, '\0');
    quint32 state = 0x12345678;
    // The top byte is taken because the low bits of such a generator repeat quickly: its lowest
    // byte has a period of 256 steps, which would make all the 256-byte blocks alike and hide a
    // block written to the wrong place.
    for (char &byte : firmware) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return firmware;
}

// Returns true once the simulator's first output line begins with "ready ". Any other first line,
// an early exit or 10 seconds of silence gives false, and the caller then reads the error output
// for the reason.
bool startSimulator(QProcess &simulator, const QString &program, const QStringList &arguments)
{
    simulator.start(program, arguments);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && simulator.state() != QProcess::NotRunning) {
        if (simulator.canReadLine())
            return simulator.readLine().startsWith("ready ");
        // Waits in steps of at most 100 ms so that the loop soon notices when the process has
        // ended or the time is up.
        simulator.waitForReadyRead(100);
    }
    return false;
}

// The updater's closing lines: its summary and its verdict.
QString closingLines(const QByteArray &output, int count)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QStringList closing;
    // With fewer lines than count the start is held at 0, so the whole output is returned.
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - count); i < lines.size(); ++i)
        closing.append(QString::fromLocal8Bit(lines.at(i).trimmed()));
    // The indent puts the further lines under the text of the first one, to the right of the label
    // column.
    return closing.join(QStringLiteral("\n                    "));
}

QString seconds(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" s");
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Looked for before parsing, since parseArguments would demand a value after it.
    if (arguments.contains(QLatin1String("--help"))) {
        std::fputs(qPrintable(usage()), stdout);
        return 0;
    }
    Settings settings;
    settings.binFolder = QCoreApplication::applicationDirPath();
    const QString problem = parseArguments(arguments, settings);
    if (!problem.isEmpty()) {
        // Wrong arguments end with 2, so the 1 that fail returns is not used here.
        fail(problem + QStringLiteral("\n") + usage());
        return 2;
    }

    const QDir bin(settings.binFolder);
    const QString updater = bin.filePath(QStringLiteral("ser-update"));
    const QString simulatorProgram = bin.filePath(QStringLiteral("bootloader-sim"));
    for (const QString &program : {updater, simulatorProgram}) {
        if (!QFileInfo(program).isExecutable())
            return fail(QStringLiteral("%1 is missing; build it first").arg(program));
    }

    // Needed even with --keep, because the simulator's link is always placed in it.
    QTemporaryDir temporary;
    if (!temporary.isValid())
        return fail(QStringLiteral("cannot create a temporary folder"));
    const QDir work(settings.keepFolder.isEmpty() ? temporary.path() : settings.keepFolder);
    // Creates the work folder too when it does not exist yet, which the firmware file below relies
    // on.
    if (!work.mkpath(QStringLiteral("images")))
        return fail(QStringLiteral("cannot create %1").arg(work.filePath(QStringLiteral("images"))));
    const QString firmwarePath = work.filePath(QStringLiteral("firmware.bin"));
    const QString dump = work.filePath(QStringLiteral("dump"));
    // The link lives in the temporary folder: it is gone once the simulator ends anyway.
    const QString link = QDir(temporary.path()).filePath(QStringLiteral("ttySIM"));
    const QByteArray firmware = makeFirmware();
    const QString written = AtomicFile::write(firmwarePath, firmware);
    if (!written.isEmpty())
        return fail(written);

    QProcess simulator;
    // Keeps error messages out of the channel in which startSimulator looks for the ready line,
    // and available for the message below.
    simulator.setProcessChannelMode(QProcess::SeparateChannels);
    if (!startSimulator(simulator, simulatorProgram,
                        {"--link", link, "--baud", QString::number(Baud), "--latency-ms", settings.latencyMs,
                         "--program-ms", settings.programMs, "--dump", dump}))
        return fail(QStringLiteral("the simulator did not start: %1")
                        .arg(QString::fromLocal8Bit(simulator.readAllStandardError())));

    QProcess update;
    // Merged so that a failure shows everything the updater printed, in one text.
    update.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    // The clock covers the updater's whole life, its start and exit included. It is read right
    // after the wait, so that stopping the simulator does not count.
    clock.start();
    update.start(updater,
                 {link, "FW", "FR", "NO", "NO", firmwarePath, work.filePath(QStringLiteral("images")) + '/'});
    const bool finished = update.waitForFinished(UpdateLimitMs);
    const double elapsed = clock.nsecsElapsed() / 1e9;
    if (!finished)
        update.kill();
    // Collects the process after a kill; when it has already finished, this returns at once.
    update.waitForFinished();

    // The simulator is stopped before the updater's result is judged, so it is shut down on the
    // failures below too, and before its dump is opened.
    simulator.terminate();
    simulator.waitForFinished(10000);
    const QByteArray updateOutput = update.readAll();

    if (!finished)
        return fail(QStringLiteral("ser-update did not end within %1 minutes").arg(UpdateLimitMs / 60000));
    if (update.exitStatus() != QProcess::NormalExit || update.exitCode() != 0)
        return fail(QStringLiteral("ser-update ended with %1:\n%2")
                        .arg(update.exitCode())
                        .arg(QString::fromLocal8Bit(updateOutput)));

    QFile program(dump + QStringLiteral("/program.bin"));
    QFile log(dump + QStringLiteral("/log.jsonl"));
    if (!program.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the simulator left no dump in %1").arg(dump));
    // A dump that is too short also fails here, because mid then returns fewer bytes than the
    // firmware has.
    if (program.readAll().mid(int(FirmwareAddress), FirmwareSize) != firmware)
        return fail(QStringLiteral("the device's program memory does not hold the firmware"));
    LineTraffic traffic;
    const QString unreadable = traffic.read(log.readAll(), Baud);
    if (!unreadable.isEmpty())
        return fail(unreadable);

    // With a line floor of 27.1 s the full floor is 27.1 + 2.9 = 30.0 s; an elapsed time of 30.6 s
    // then gives a ratio of 1.020, which meets the goal.
    const double lineFloor = traffic.floorSeconds(Baud, QuietGap);
    const double floor = lineFloor + FixedPauses;
    const double ratio = elapsed / floor;
    say(QStringLiteral("firmware            %1 bytes (%2 blocks), written and read back at %3 baud")
            .arg(FirmwareSize)
            .arg(FirmwareSize / 256)
            .arg(Baud));
    say(QStringLiteral("simulated adapter   latency %1 ms, programming %2 ms a block")
            .arg(settings.latencyMs, settings.programMs));
    say(QStringLiteral("ser-update          %1").arg(closingLines(updateOutput, 2)));
    say(QStringLiteral("frames              %1, %2 acknowledged")
            .arg(traffic.frames)
            .arg(traffic.acknowledgements));
    say(QStringLiteral("bytes on the line   %1 to the device, %2 from it")
            .arg(traffic.bytesToDevice)
            .arg(traffic.bytesFromDevice));
    say(QStringLiteral("line-time floor     %1 (bytes x 10 / %2 + 10 ms per acknowledgement)")
            .arg(seconds(lineFloor))
            .arg(Baud));
    say(QStringLiteral("floor               %1 (line time + %2 of fixed pauses)")
            .arg(seconds(floor), seconds(FixedPauses)));
    say(QStringLiteral("elapsed             %1").arg(seconds(elapsed)));
    // Set against the line time alone, without the fixed pauses, although a pause between the
    // first frame and the last answer does lie within the span.
    say(QStringLiteral("device busy         %1 (first frame to last answer), ratio %2 to the line time")
            .arg(seconds(traffic.busySpan))
            .arg(traffic.busySpan / lineFloor, 0, 'f', 3));
    say(QStringLiteral("ratio               %1 (goal <= %2: %3)")
            .arg(ratio, 0, 'f', 3)
            .arg(Goal, 0, 'f', 2)
            .arg(ratio <= Goal ? QStringLiteral("met") : QStringLiteral("not met")));
    // A missed goal is only printed: the exit code is 0 whenever the firmware arrived intact and
    // the log could be read.
    return 0;
}
