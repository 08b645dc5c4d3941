/*
 * Runs the bootloader-sim program as a child process and gives tests access to what it dumped when
 * it ended. start() launches it with a path for the port link and a dump folder, then waits for
 * its ready message. stop() ends it and loads program.bin and log.jsonl into memory; program() and
 * frames() read only those copies, so they need a successful stop() first. When start() or stop()
 * returns false, m_problem holds the reason.
 */
#include "SimDevice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

SimDevice::SimDevice(const QString &folder) : m_folder(folder) {}

// Covers tests that leave early on a failed check and never reach stop(). A process that ignores
// terminate() for five seconds is killed.
SimDevice::~SimDevice()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString SimDevice::binary()
{
    return QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(QStringLiteral("bootloader-sim"));
}

QString SimDevice::port() const
{
    return QDir(m_folder).filePath(QStringLiteral("ttySIM"));
}

bool SimDevice::start(const QStringList &options)
{
    QDir(m_folder).mkpath(QStringLiteral("dump"));
    QStringList arguments{QStringLiteral("--link"), port(), QStringLiteral("--dump"),
                          QDir(m_folder).filePath(QStringLiteral("dump"))};
    arguments += options;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(binary(), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_problem = QStringLiteral("cannot start %1: %2").arg(binary(), m_process.errorString());
        return false;
    }
    QByteArray output;
    QDeadlineTimer deadline(10000);
    // The word may arrive split over several reads, so the search runs over all output so far.
    // Each wait gets only the time left, which bounds the whole loop to about ten seconds; a
    // process that dies ends it sooner.
    while (!output.contains("ready") && !deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += m_process.readAllStandardOutput();
    }
    if (!output.contains("ready")) {
        m_problem = QStringLiteral("no ready line: %1 %2")
                        .arg(QString::fromLocal8Bit(output),
                             QString::fromLocal8Bit(m_process.readAllStandardError()));
        return false;
    }
    return true;
}

// The dump is read only after the process has ended; one that had to be killed counts as a failure
// and its dump is not loaded.
bool SimDevice::stop()
{
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_problem = QStringLiteral("the simulator did not end");
        m_process.kill();
        m_process.waitForFinished(1000);
        return false;
    }
    const QDir dump(QDir(m_folder).filePath(QStringLiteral("dump")));
    QFile program(dump.filePath(QStringLiteral("program.bin")));
    if (!program.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("no program.bin: %1")
                        .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        return false;
    }
    m_program = program.readAll();
    QFile log(dump.filePath(QStringLiteral("log.jsonl")));
    if (!log.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("no log.jsonl");
        return false;
    }
    // Clearing drops the frames of an earlier run. Blank lines are skipped because split() yields
    // an empty piece after the final newline.
    m_log.clear();
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            m_log.append(QJsonDocument::fromJson(line).object());
    }
    return true;
}

// The address is an offset into the dump; a range past its end gives fewer bytes or none.
QByteArray SimDevice::program(quint32 address, int length) const
{
    return m_program.mid(address, length);
}

QStringList SimDevice::frames() const
{
    QStringList frames;
    for (const QJsonObject &entry : m_log)
        frames.append(entry.value(QStringLiteral("frame")).toString());
    return frames;
}

// Neighbours of the same kind are merged, so two bank 1 writes and a start give "W b1", "start". A
// frame 0006800002... has the address 0x068000 and the code 02, hence "W b1". Start frames are
// tested first, since their code 41 would otherwise make them "R fw".
QStringList SimDevice::frameKinds(const QStringList &frames)
{
    const auto kindOf = [](const QString &frame) {
        if (frame.startsWith(QLatin1String("000000004100")))
            return QStringLiteral("start");
        const QString code = frame.mid(8, 2);
        if (code == QLatin1String("0B"))
            return QStringLiteral("record");
        const quint32 address = frame.mid(2, 6).toUInt(nullptr, 16);
        const QString area = address >= 0x68000   ? QStringLiteral("b1")
                             : address >= 0x50000 ? QStringLiteral("b2")
                                                  : QStringLiteral("fw");
        return (code == QLatin1String("02") ? QStringLiteral("W ") : QStringLiteral("R ")) + area;
    };
    QStringList kinds;
    for (const QString &frame : frames) {
        const QString kind = kindOf(frame);
        if (kinds.isEmpty() || kinds.last() != kind)
            kinds.append(kind);
    }
    return kinds;
}
