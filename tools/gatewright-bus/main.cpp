/*
 * Starts the program, answers the version request, and passes the rest of the command line to the
 * command named by its first word. main owns the application object and the two text streams;
 * runCommand builds the chosen command on those streams and returns its exit code. That code goes
 * through ToolOutput::finish, whose result is what the process returns.
 */
#include "InfoRequest.h"
#include "MonitorCommand.h"
#include "ReplayCommand.h"
#include "RequestCommand.h"
#include "ScanCommand.h"
#include "ToolOutput.h"
#include "TryCommand.h"
#include "WatchCommand.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

namespace {

// Goes to the output stream with status 0 when asked for, and to the error stream with status 2
// after a wrong command. The exit status list repeats numbers from the commands' ExitCode enums,
// such as 5 for WatchCommand::RecordFailed, so the two have to change together.
const char *const Usage =
    "Usage: gatewright-bus try PORT DIR [--cyclic SECONDS] [--json] [--write ROW=VALUE]\n"
    "       gatewright-bus scan PORT DIR [--from N] [--to M]\n"
    "       gatewright-bus request PORT DIR SLAVE FN ADDRESS COUNT [VALUES] [--write]\n"
    "       gatewright-bus watch [--plugin NAME] IFACE DIR [--seconds N] [--record FILE] [--json]\n"
    "       gatewright-bus watch --log FILE [--interface NAME] DIR [--json]\n"
    "       gatewright-bus replay [--plugin NAME] IFACE FILE [--speed X] --yes\n"
    "       gatewright-bus COMMAND --help\n"
    "       gatewright-bus --version\n"
    "\n"
    "Tries a converter's configuration on its buses from a PC.\n"
    "\n"
    "Commands:\n"
    "  try PORT DIR   send the Modbus requests of the configuration folder DIR on the serial\n"
    "                 port PORT and show what each slave answered\n"
    "  scan PORT DIR  find the slaves on the Modbus line: one read to every address\n"
    "  request ...    send one Modbus request typed by hand (a write needs --write)\n"
    "  watch          watch the CAN bus, or a recorded CAN log, against the configuration\n"
    "  replay         send the frames of a recorded CAN log onto a CAN bus\n"
    "  monitor        listen to the Modbus line, or read a capture of it, against the\n"
    "                 configuration (nothing is sent)\n"
    "\n"
    "Exit status:\n"
    "  0  try: every row answered; scan: some slave answered; request: answered;\n"
    "     watch: every configured cyclic frame as planned; monitor: every cyclic row as\n"
    "     planned and answered; replay: every frame sent\n"
    "  1  try: some row failed; scan: none answered; request: no answer, exception...;\n"
    "     watch: some frame was not as planned; monitor: some row was not as planned or\n"
    "     answered; replay: it failed partway\n"
    "  2  usage error\n"
    "  4  a port, interface or log that cannot be opened\n"
    "  5  watch: the recording failed\n";

// Dispatches on the first word; each command has its own file.
int runCommand(QTextStream &out, QTextStream &err)
{
    // Drops the program name. value(0) gives an empty string when nothing follows it, where at(0)
    // would need an element to exist. Each command then gets the words after its own name.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == u"try")
        return TryCommand(out, err).run(arguments.mid(1));
    if (command == u"scan")
        return ScanCommand(out, err).run(arguments.mid(1));
    if (command == u"request")
        return RequestCommand(out, err).run(arguments.mid(1));
    if (command == u"watch")
        return WatchCommand(out, err).run(arguments.mid(1));
    if (command == u"replay")
        return ReplayCommand(out, err).run(arguments.mid(1));
    if (command == u"monitor")
        return MonitorCommand(out, err).run(arguments.mid(1));
    if (command == u"--help" || command == u"-h") {
        out << Usage;
        return 0;
    }
    // An empty command means no word was given, which has its own message; "gatewright-bus foo"
    // gets the one that quotes the word.
    err << (command.isEmpty() ? QStringLiteral("gatewright-bus: a command is needed\n")
                              : QStringLiteral("gatewright-bus: unknown command \"%1\"\n").arg(command))
        << Usage;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    ToolOutput::prepare();
    // Handled from the raw argc and argv, before an application object exists.
    if (InfoRequest::answerVersion(argc, argv, QStringLiteral("gatewright-bus")))
        return ToolOutput::finish("gatewright-bus", 0);
    // Has to exist before runCommand, which reads QCoreApplication::arguments(), and before the
    // event loops that try and watch run.
    const QCoreApplication application(argc, argv);
    // The tools report damaged answers in their own rows; Qt's notes on them would only repeat it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=false"));
    // Both streams are buffered and outlive the commands, which hold references to them. out is
    // passed on to finish; what is left in err is flushed when it is destroyed at the end of main.
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCommand(out, err);
    return ToolOutput::finish("gatewright-bus", status, &out);
}
