#pragma once

#include <QString>
#include <QStringList>

// How the updater takes its arguments apart from a Windows process command line (on Linux the
// arguments arrive already split). Characters with codes 1 to 32 separate arguments; a double
// quote starts a run that ends at the next double quote, inside which blanks belong to the
// argument; the quotes themselves are dropped. A backslash is an ordinary character, so a quoted
// folder that ends in a backslash keeps it and its closing quote still ends the run. A pair of
// double quotes at the start of an argument is skipped. The text ends at a NUL character.
class WindowsCommandLine {
public:
    // Every argument of the text in order, the first one included.
    static QStringList split(const QString &text);

    // The arguments of a whole process command line: argument 0 (the program) is left out.
    static QStringList arguments(const QString &processCommandLine);
};
