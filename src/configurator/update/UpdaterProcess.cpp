/*
 * Starts a program, waits for it in a nested event loop and reports how it ended. The shorter
 * Start_Program overloads fill in defaults and lead to the last one, which checks the file, starts
 * the process and calls waitFor. The program receives raiseName through its environment, and
 * askToRaise connects to that same name from this side. One that outlasts the wait is left
 * running, and its QProcess object then deletes itself when it ends.
 */
#include "UpdaterProcess.h"

#include "InputBlocker.h"
#include "UpdaterRaise.h"
#include "WindowsCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr int startLimitMs = 10000;

QString failure(const QString &program, const QString &reason)
{
    // Both values go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("Cannot start the program \"%1\": %2.")
        .arg(QDir::toNativeSeparators(program), reason);
}

// Waits until the process has ended or the limit has passed, keeping the windows painted.
void waitFor(QProcess *process, const UpdaterProcess::Limits &limits)
{
    const QPointer<QProcess> watched(process);
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(limits.pollMs);
    // The poll catches what the finished signal cannot: a process that ended before the connection
    // below, one deleted during the loop, and the time limit. The limit is checked at ticks only,
    // so with waitMs 1000 and pollMs 300 the wait lasts about 1200 ms.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!watched || watched->state() == QProcess::NotRunning || clock.elapsed() >= limits.waitMs)
            loop.quit();
    });
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Needs its name: an unnamed object would be destroyed at once instead of lasting until the
    // loop is done.
    const InputBlocker blocker([] { UpdaterProcess::askToRaise(); });
    poll.start();
    loop.exec();
}

} // namespace

// An empty result means that no obstacle was found. Folders are tested before the executable flag,
// since a folder usually has that flag set.
QString UpdaterProcess::unstartableReason(const QString &program)
{
    const QFileInfo file(program);
    if (!file.exists())
        return QStringLiteral("the file does not exist");
    if (file.isDir())
        return QStringLiteral("it is a folder, not a program");
    if (!file.isExecutable())
        return QStringLiteral("the file is not executable");
    return {};
}

QString UpdaterProcess::raiseName()
{
    // The process id keeps the names of two running configurators apart.
    return QStringLiteral("gatewright-updater-raise-%1").arg(QCoreApplication::applicationPid());
}

bool UpdaterProcess::askToRaise()
{
    constexpr int connectLimitMs = 300;
#ifdef Q_OS_WIN
    // The click made the configurator the foreground program; Windows lets another program come
    // to the front only when the foreground one allows it.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    // The connection itself is the request, so no data is sent. The wait blocks this thread for at
    // most about 300 ms.
    QLocalSocket socket;
    socket.connectToServer(raiseName());
    const bool answered = socket.waitForConnected(connectLimitMs);
    socket.abort();
    return answered;
}

UpdaterProcess::Result UpdaterProcess::Start_Program(const QString &NomeSW, const QString &Parameter,
                                                     QObject *owner)
{
    return Start_Program(NomeSW, Parameter, owner, Limits());
}

UpdaterProcess::Result UpdaterProcess::Start_Program(const QString &NomeSW, const QString &Parameter,
                                                     QObject *owner, const Limits &limits)
{
    return Start_Program(NomeSW, Parameter, WindowsCommandLine::split(Parameter), owner, limits);
}

UpdaterProcess::Result UpdaterProcess::Start_Program(const QString &NomeSW, const QString &Parameter,
                                                     const QStringList &arguments, QObject *owner,
                                                     const QProcessEnvironment &environment)
{
    return Start_Program(NomeSW, Parameter, arguments, owner, Limits(), environment);
}

UpdaterProcess::Result UpdaterProcess::Start_Program(const QString &NomeSW, const QString &Parameter,
                                                     const QStringList &arguments, QObject *owner,
                                                     const Limits &limits, const QProcessEnvironment &extra)
{
    const QString reason = unstartableReason(NomeSW);
    if (!reason.isEmpty())
        return {Outcome::NotStarted, failure(NomeSW, reason)};

    auto *process = new QProcess(owner);
    process->setObjectName(QStringLiteral("UpdaterProcess"));
    process->setProgram(NomeSW);
#ifdef Q_OS_WIN
    Q_UNUSED(arguments);
    // Passes the text on as written, without the quoting QProcess applies to an argument list.
    process->setNativeArguments(Parameter);
#else
    Q_UNUSED(Parameter);
    process->setArguments(arguments);
#endif
    // The program's output goes where the configurator's goes: a pipe nobody reads would fill
    // up and stop the program.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(UpdaterRaise::EnvironmentName), raiseName());
    // Inserted last, so a variable in extra replaces one of the same name set before.
    environment.insert(extra);
    process->setProcessEnvironment(environment);
    process->start();
    if (!process->waitForStarted(startLimitMs)) {
        const QString error = process->errorString();
        process->deleteLater();
        return {Outcome::NotStarted, failure(NomeSW, error)};
    }

    // waitFor runs an event loop, in which the owner may be destroyed and take the process with
    // it, so the plain pointer must not be used after it.
    const QPointer<QProcess> started(process);
    waitFor(process, limits);
    if (!started)
        return {Outcome::Ended, {}, -1};
    if (started->state() == QProcess::NotRunning) {
        // The exit code means nothing after a crash, so -1 stands for it; UpdateEnding turns a
        // negative code into NoAnswer.
        const int exitCode = started->exitStatus() == QProcess::NormalExit ? started->exitCode() : -1;
        started->deleteLater();
        return {Outcome::Ended, {}, exitCode};
    }
    // Deleting the object would kill the program: let go of it, and of the object once the
    // program has ended.
    started->setParent(nullptr);
    QObject::connect(started.data(), &QProcess::finished, started.data(), &QObject::deleteLater);
    return {Outcome::StillRunning, {}};
}
