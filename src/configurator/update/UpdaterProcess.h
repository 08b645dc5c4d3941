#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QObject;

// Starts a program with a Windows-style command-line text and waits for it to end, as the
// configurator does with the updater. The text is split the way the updater splits its own
// command line and the program gets the pieces as its arguments; no shell is involved.
//
// The wait polls the program's state every 10 ms for at most 150 s. Meanwhile the program's
// windows keep painting and timers keep running, but they take no input (InputBlocker); a click
// on one of them asks the started program to bring its window to the front, through the local
// socket named in its environment (UpdaterRaise). A program still running when the time is up
// goes on by itself: it is neither stopped nor stopped at the end of the configurator.
class UpdaterProcess {
public:
    enum class Outcome { Ended, StillRunning, NotStarted };
    struct Result {
        Outcome outcome = Outcome::NotStarted;
        // With NotStarted: a sentence that names the program and the reason.
        QString failure;
        // With Ended: the program's exit code, or -1 when it crashed.
        int exitCode = -1;
    };
    struct Limits {
        int pollMs = 10;
        int waitMs = 150000;
    };

    // While it runs the process object is a child of owner named "UpdaterProcess".
    static Result Start_Program(const QString &NomeSW, const QString &Parameter, QObject *owner);
    static Result Start_Program(const QString &NomeSW, const QString &Parameter, QObject *owner,
                                const Limits &limits);
    // The same with the arguments also as a list. Windows programs get the text as it is; elsewhere
    // the program gets the list, which carries every path unchanged (the text cannot hold a path
    // with a double quote).
    // environment: variables added to the configurator's own for the program.
    static Result Start_Program(const QString &NomeSW, const QString &Parameter, const QStringList &arguments,
                                QObject *owner, const QProcessEnvironment &environment = {});
    static Result Start_Program(const QString &NomeSW, const QString &Parameter, const QStringList &arguments,
                                QObject *owner, const Limits &limits,
                                const QProcessEnvironment &environment = {});

    // Why the file cannot be started as a program, in a few words; empty when it looks fine.
    static QString unstartableReason(const QString &program);
    // The local socket name the started program is told to listen on for "raise your window".
    static QString raiseName();
    // Asks the program listening on raiseName() to raise its window; false when none answers.
    static bool askToRaise();
};
