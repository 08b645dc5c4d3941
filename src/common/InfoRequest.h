#pragma once

#include <QString>
#include <QStringList>

// --help and --version, answered before a program does anything else: before a window, a port or
// a data folder. They are read from the raw arguments, so that a window program answers them
// before its QApplication starts (which needs a display).
class InfoRequest {
public:
    enum Kind {
        None,    // anything else: the program runs
        Help,    // --help or -h: print the help text
        Version, // --version: print the program's name and version
    };

    // What the first argument after the program's name asks for.
    static Kind of(int argc, const char *const *argv);

    // What is printed for kind: the help text, or "program (Gatewright) version". A program with
    // a version of its own says both: "program 1.201, Gatewright 1.105".
    static QString text(Kind kind, const QString &program, const QString &help,
                        const QString &ownVersion = {});

    // Prints the text for kind on standard output; the program then ends with status 0.
    static void answer(Kind kind, const QString &program, const QString &help,
                       const QString &ownVersion = {});

    // For a tool whose own parser reads --help: prints the version and answers true when the
    // first argument is --version (the tool then ends with status 0).
    static bool answerVersion(int argc, const char *const *argv, const QString &program);

    // A window program's first argument when it begins with a dash and is none of the known
    // options (nor --help, -h, --version); empty otherwise.
    static QString unknownOption(int argc, const char *const *argv, const QStringList &known = {});
    // "program: unknown option X" and the usage lines of help (its first paragraph), on standard
    // error. The program then ends with the usage status.
    static void refuse(const QString &program, const QString &option, const QString &help);
    static constexpr int UsageExitCode = 2;
};
