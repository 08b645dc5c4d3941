#include "ReplayCommand.h"

#include "LogReplay.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <memory>

namespace {

const char *const ReplayUsage =
    "Usage: gatewright-bus replay [--plugin NAME] IFACE FILE [--interface NAME] [--speed X] --yes\n"
    "\n";

const char *const ReplayDetails =
    "Sends the frames of the CAN log FILE (the text format of candump -l) onto the CAN interface\n"
    "IFACE with the log's own timing, X times faster, or as fast as the bus takes them. The frames\n"
    "reach every device on that bus: without --yes nothing is sent and the frames, identifiers and\n"
    "interface that would be replayed are printed. Error frames and damaged lines are not sent.\n"
    "\n"
    "Options:\n"
    "  --plugin NAME     the Qt CAN plugin of IFACE (default socketcan; virtualcan for tests)\n"
    "  --interface NAME  the interface of the log to replay (default: the first it names)\n"
    "  --speed X         X times the log's timing (default 1), or max: as fast as the bus takes\n"
    "  --yes             send the frames\n"
    "\n"
    "Exit codes: 0 every frame sent, 1 the replay failed partway, 2 usage error or no --yes,\n"
    "4 the interface or the log cannot be opened.\n";

constexpr double maxSpeed = 1000;

} // namespace

const char *ReplayCommand::details()
{
    return ReplayDetails;
}

ReplayCommand::ReplayCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err)
{
    m_language.Fill_Default_Language();
}

int ReplayCommand::usageError(const QString &message)
{
    m_err << "gatewright-bus: " << message << "\nTry 'gatewright-bus replay --help'.\n";
    return UsageError;
}

int ReplayCommand::parse(const QStringList &arguments, Options &options)
{
    QStringList positional;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(u'-') || argument == u"-") {
            positional.append(argument);
        } else if (argument == u"--help" || argument == u"-h") {
            m_out << ReplayUsage << ReplayDetails;
            return Replayed;
        } else if (argument == u"--yes") {
            options.yes = true;
        } else if (argument == u"--plugin" || argument == u"--interface" || argument == u"--speed") {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value.").arg(argument));
            const QString value = arguments.at(++i);
            if (argument == u"--plugin") {
                options.plugin = value;
            } else if (argument == u"--interface") {
                options.logInterface = value;
            } else if (value == u"max") {
                options.speed = 0;
            } else {
                bool ok = false;
                options.speed = value.toDouble(&ok);
                if (!ok || !(options.speed > 0) || options.speed > maxSpeed)
                    return usageError(
                        QStringLiteral("--speed takes a number above 0, at most %1, or max.").arg(maxSpeed));
            }
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for replay.").arg(argument));
        }
    }
    if (positional.size() != 2)
        return usageError(QStringLiteral("replay takes an interface and a CAN log."));
    options.interfaceName = positional.at(0);
    options.log = positional.at(1);
    return -1;
}

int ReplayCommand::run(const QStringList &arguments)
{
    Options options;
    if (const int code = parse(arguments, options); code >= 0)
        return code;
    const QString log = QDir::toNativeSeparators(options.log);
    const LogReplay::Survey survey = LogReplay::survey(options.log, options.logInterface, m_language);
    if (!survey.error.isEmpty()) {
        m_err << "gatewright-bus: " << survey.error << '\n';
        return CannotOpen;
    }
    if (survey.frames == 0) {
        m_err << "gatewright-bus: the log " << log << " holds no frame to replay"
              << (survey.interfaceName.isEmpty() ? QString() : QStringLiteral(" of ") + survey.interfaceName)
              << ".\n";
        return CannotOpen;
    }
    const QString plan =
        QStringLiteral("%1 frames of %2 from %3 onto %4 (%5); identifiers: %6")
            .arg(survey.frames)
            .arg(survey.interfaceName, log, options.interfaceName, options.plugin, survey.identifierText());
    if (!options.yes) {
        m_err << "gatewright-bus: would replay " << plan
              << ".\nThe frames reach every device on that bus; add --yes to send them.\n";
        return UsageError;
    }

    QString error;
    std::unique_ptr<QCanBusDevice> device(
        QCanBus::instance()->createDevice(options.plugin, options.interfaceName, &error));
    if (!device || !device->connectDevice()) {
        m_err << "gatewright-bus: cannot open " << options.plugin << " interface " << options.interfaceName
              << ": " << (device ? device->errorString() : error) << '\n';
        return CannotOpen;
    }
    QEventLoop loop;
    const QDeadlineTimer connecting(3000);
    while (device->state() == QCanBusDevice::ConnectingState && !connecting.hasExpired())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (device->state() != QCanBusDevice::ConnectedState) {
        m_err << "gatewright-bus: cannot open " << options.plugin << " interface " << options.interfaceName
              << ": it did not connect\n";
        return CannotOpen;
    }

    LogReplay replay(m_language);
    qint64 sent = 0;
    QString failure;
    QObject::connect(&replay, &LogReplay::finished, &loop, [&](qint64 count, bool, const QString &reason) {
        sent = count;
        failure = reason;
        loop.quit();
    });
    QCanBusDevice *bus = device.get();
    error = replay.start(
        options.log, survey.interfaceName, options.speed,
        [bus](const QCanBusFrame &frame) { return bus->writeFrame(frame) ? QString() : bus->errorString(); },
        [bus] { return bus->framesToWrite(); });
    if (!error.isEmpty()) {
        m_err << "gatewright-bus: " << error << '\n';
        return CannotOpen;
    }
    loop.exec();
    const QDeadlineTimer draining(DrainMs);
    while (bus->framesToWrite() > 0 && !draining.hasExpired())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The last frames leave through the plugin's socket after the queue empties.
    for (int i = 0; i < 5; ++i) {
        loop.processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    device->disconnectDevice();
    m_out << "replayed " << sent << " of " << survey.frames << " frames of " << survey.interfaceName
          << " from " << log << " onto " << options.interfaceName << '\n';
    if (!failure.isEmpty()) {
        m_err << "gatewright-bus: the replay stopped: " << failure << '\n';
        return Failed;
    }
    return Replayed;
}
