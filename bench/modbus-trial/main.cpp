// Cyclic trial of a 40-row configuration against modbus-slave-sim paced at the line's rate:
// prints the measured cycle, the check's estimate and their ratio at 19,200 and 115,200 baud;
// then the scan of slaves 1 … 247 with a 100 ms time-out on a silent line (goal: under 30 s).
//
//     build/bin/modbus-trial-bench [--seconds N] [--delay MS] [--no-scan]
#include "BusTrial.h"
#include "ConfigurationFixture.h"
#include "LanguageTable.h"
#include "SlaveScan.h"
#include "SlaveSimProcess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// 30 register reads of 1 … 4 registers and 10 coil reads of 8 … 64 coils over four slaves.
QStringList fortyRows()
{
    // Row i = 6 becomes COB 391 (0x181 is 385), slave 3, address 600 and three registers; row i =
    // 7 becomes slave 4, address 700 and 64 coils.
    QStringList rows;
    for (int i = 0; i < 40; ++i) {
        // Every fourth row reads coils. There i % 8 is 3 or 7, so the count is 32 or 64, and the
        // slave is 4 each time.
        const bool coils = i % 4 == 3;
        const int count = coils ? 8 * (1 + i % 8) : 1 + i % 4;
        rows.append(ConfigurationFixture::requestRow(
            QStringLiteral("COB=%1;ID_Modbus=%2;Address_Word=%3;Type=%4;Quantity=%5;CycTime=1;Max_Error=0")
                .arg(0x181 + i)
                .arg(1 + i % 4)
                .arg(100 * i)
                .arg(coils ? 0 : 2)
                .arg(count)));
    }
    return rows;
}

// Runs the cyclic trial once and prints its figures. baudIndex goes into the configuration the
// plan is read from, while baud paces the simulator and appears in the output, so both must stand
// for the same rate or the ratios mean nothing.
bool runAt(int baudIndex, int baud, int seconds, int delayMs)
{
    QTemporaryDir dir;
    ConfigurationFixture fixture(dir.path());
    fixture.writeParGen(
        QStringLiteral("ModbusM_Baudrate=%1;ModbusM_Parity=2;ModbusM_Time_Out=500;ModbusM_Delay_Cyclic=%2")
            .arg(baudIndex)
            .arg(delayMs));
    fixture.writeRequests(fortyRows());
    fixture.writeSettings({});

    SlaveSimProcess simulator(dir.path());
    // The same four addresses that fortyRows() spreads its rows over with 1 + i % 4; a change
    // there needs a change here.
    const QStringList slaves{"--slave", "1", "--slave", "2", "--slave", "3", "--slave", "4"};
    if (!simulator.start(QStringList{"--baud", QString::number(baud), "--parity", "E"} + slaves)) {
        std::fprintf(stderr, "modbus-trial-bench: %s\n", qPrintable(simulator.problem()));
        return false;
    }
    LanguageTable language;
    language.Fill_Default_Language();
    BusTrial trial;
    trial.setPlan(TrialPlan::fromFolder(dir.path(), language));
    QEventLoop loop;
    // Connected before the trial starts, because loop.exec() below returns only when finished
    // arrives.
    QObject::connect(&trial, &BusTrial::finished, &loop, &QEventLoop::quit);
    if (!trial.startCyclic(simulator.port(), seconds * 1000)) {
        std::fprintf(stderr, "modbus-trial-bench: %s\n", qPrintable(trial.endText()));
        return false;
    }
    loop.exec();
    // The result hangs on this sum alone: one failed read makes the run false, while the ratios
    // are printed and not judged.
    int failures = 0;
    for (const RowResult &result : trial.results())
        failures += result.failures();
    const double measured = trial.measuredCycleMs();
    const double estimated = trial.plan().estimatedCycleMs;
    const double best = trial.bestCycleMs();
    std::printf("%6d baud, delay %3d ms: measured cycle %7.1f ms, estimated %7.1f ms, ratio %.3f; "
                "from the shortest requests %7.1f ms, ratio %.3f (%d failures)\n",
                baud, delayMs, measured, estimated, measured / estimated, best, best / estimated, failures);
    return failures == 0;
}

// Every address of a line where nobody answers: each costs the request, the time-out and the guard.
bool scanSilentLine(int baud)
{
    // The time-outs alone take 247 × 100 ms = 24.7 s, which leaves 5.3 s of the goal, about 21 ms
    // an address, for the requests and guards.
    constexpr int timeoutMs = 100;
    constexpr double goalMs = 30000;
    QTemporaryDir dir;
    SlaveSimProcess simulator(dir.path());
    // No --slave is passed here, unlike in runAt().
    if (!simulator.start({"--baud", QString::number(baud), "--parity", "E"})) {
        std::fprintf(stderr, "modbus-trial-bench: %s\n", qPrintable(simulator.problem()));
        return false;
    }
    TrialLine line;
    line.baud = baud;
    line.parity = QSerialPort::EvenParity;
    line.timeoutMs = timeoutMs;
    SlaveScan scan;
    scan.setLine(line);
    QEventLoop loop;
    QObject::connect(&scan, &SlaveScan::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    if (!scan.start(simulator.port(), 1, 247)) {
        std::fprintf(stderr, "modbus-trial-bench: %s\n", qPrintable(scan.endText()));
        return false;
    }
    loop.exec();
    const double elapsed = double(clock.elapsed());
    std::printf(
        "%6d baud, scan of 1-247, time-out %d ms, guard %d ms, silent line: %.1f s (goal under %.0f s)\n",
        baud, timeoutMs, scan.guardMs(), elapsed / 1000, goalMs / 1000);
    // The count is checked along with the time, since a scan that ended early would otherwise meet
    // the goal by asking fewer addresses.
    return scan.asked() == 247 && elapsed < goalMs;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption seconds("seconds", "length of each cyclic trial", "N", "5");
    const QCommandLineOption delay("delay", "delay between cyclic requests", "MS", "10");
    const QCommandLineOption noScan("no-scan", "leave out the scan of a silent line");
    parser.addOptions({seconds, delay, noScan});
    parser.process(application);
    // A value already in the environment wins. The folder of this program is set before the first
    // simulator process starts, and needs the application object above.
    if (qEnvironmentVariableIsEmpty("GW_BIN_DIR"))
        qputenv("GW_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    bool ok = true;
    // Each pair is the configuration's baud index and the rate it stands for. The call comes
    // before && ok, so a failed run does not keep the later ones from running; the scans below do
    // the same.
    for (const auto &[index, baud] : {std::pair{4, 19200}, std::pair{7, 115200}})
        ok = runAt(index, baud, parser.value(seconds).toInt(), parser.value(delay).toInt()) && ok;
    if (!parser.isSet(noScan)) {
        for (const int baud : {9600, 19200})
            ok = scanSilentLine(baud) && ok;
    }
    return ok ? 0 : 1;
}
