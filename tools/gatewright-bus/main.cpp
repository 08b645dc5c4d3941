#include "WatchCommand.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char *const Usage =
    "Usage: gatewright-bus try ...\n"
    "       gatewright-bus watch [--plugin NAME] IFACE DIR [--seconds N] [--record FILE] [--json]\n"
    "       gatewright-bus watch --log FILE DIR [--json]\n"
    "       gatewright-bus COMMAND --help\n"
    "\n"
    "Works on the buses of a CAN / Modbus master converter with its configuration.\n"
    "\n"
    "Commands:\n"
    "  try     try the Modbus requests of a configuration on the serial line\n"
    "  watch   watch the CAN bus, or a recorded CAN log, against the configuration\n";

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == u"watch")
        return WatchCommand(out, err).run(arguments.mid(1));
    if (command == u"try") {
        err << "gatewright-bus: try is not built into this version.\n";
        return WatchCommand::UsageError;
    }
    if (command == u"--help" || command == u"-h") {
        out << Usage << "\nwatch:\n" << WatchCommand::details();
        return 0;
    }
    err << (command.isEmpty() ? QStringLiteral("gatewright-bus: no command given.\n")
                              : QStringLiteral("gatewright-bus: unknown command \"%1\".\n").arg(command))
        << Usage;
    return WatchCommand::UsageError;
}
