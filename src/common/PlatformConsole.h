#pragma once

#include <cstdio>

// What the command-line tools ask about the console they write to.
//
// Linux: isatty and the TIOCGWINSZ request. Windows: _isatty(_fileno()) and
// GetConsoleScreenBufferInfo on the standard output handle.
class PlatformConsole {
public:
    // Whether the stream is a terminal (a person watches), not a file or a pipe.
    static bool isTerminal(FILE *stream);
    // The width of the terminal on the standard output, 0 when it is none or unknown.
    static int columns();
    // Windows: a window program (no console of its own) whose standard output leads nowhere
    // writes to the console of the program that started it, if any. Elsewhere nothing to do.
    static void useParentConsole();
};
