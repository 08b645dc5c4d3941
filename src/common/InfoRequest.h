#pragma once

#include <QString>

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

    // What is printed for kind: the help text, or "program version".
    static QString text(Kind kind, const QString &program, const QString &help);

    // Prints the text for kind on standard output; the program then ends with status 0.
    static void answer(Kind kind, const QString &program, const QString &help);
};
