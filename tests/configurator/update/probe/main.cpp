// Stands in for the updater in tests: writes the arguments it was given, as a JSON array, into
// the file named by GW_PROBE_OUT, after sleeping GW_PROBE_SLEEP_MS milliseconds if that is set.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#ifdef Q_OS_WIN
#include "WindowsCommandLine.h"
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    bool ok = false;
    const int sleepMs = qEnvironmentVariableIntValue("GW_PROBE_SLEEP_MS", &ok);
    if (ok && sleepMs > 0)
        QThread::msleep(ulong(sleepMs));

    const QString out = qEnvironmentVariable("GW_PROBE_OUT");
    if (out.isEmpty())
        return 0;
    QJsonArray arguments;
    // Split as the updater splits them (its main()).
#ifdef Q_OS_WIN
    const QStringList given = WindowsCommandLine::arguments(QString::fromWCharArray(GetCommandLineW()));
#else
    const QStringList given = QCoreApplication::arguments().mid(1);
#endif
    for (const QString &argument : given)
        arguments.append(argument);
    QFile file(out + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(arguments).toJson()) < 0)
        return 1;
    file.close();
    // Whole or not at all: a test that sees the file sees all of it.
    return QFile::rename(out + QStringLiteral(".part"), out) ? 0 : 1;
}
