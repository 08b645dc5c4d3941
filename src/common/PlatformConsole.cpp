/*
 * Answers console questions straight from the system, with one set of bodies for Unix and one for
 * Windows. Nothing is cached, so a resized window shows up in the next columns() call.
 */
#include "PlatformConsole.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/ioctl.h>
#include <unistd.h>

bool PlatformConsole::isTerminal(FILE *stream)
{
    return ::isatty(::fileno(stream)) != 0;
}

int PlatformConsole::columns()
{
    winsize size{};
    // The request fails when standard output is a file or a pipe, and some terminals report zero
    // columns; both end as 0.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}

void PlatformConsole::useParentConsole() {}

#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>

bool PlatformConsole::isTerminal(FILE *stream)
{
    return ::_isatty(::_fileno(stream)) != 0;
}

int PlatformConsole::columns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return 0;
    // Both edges are inclusive, hence the 1: Left 0 and Right 119 give 120.
    return qMax(0, int(info.srWindow.Right - info.srWindow.Left + 1));
}

void PlatformConsole::useParentConsole()
{
    // Output already redirected (a file, a pipe) stays where it goes.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN)
        return;
    if (GetConsoleWindow() != nullptr || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::FILE *ignored = nullptr;
    // Attaching alone does not redirect the C streams, so both are reopened on the console
    // afterwards.
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
}

#endif
