#include "ToolOutput.h"

#include "SystemErrorText.h"

#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>

void ToolOutput::prepare()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_DFL);
#endif
}

int ToolOutput::finish(const char *tool, int exitCode, QTextStream *out)
{
    int error = 0;
    if (out) {
        errno = 0;
        out->flush();
        if (out->status() == QTextStream::WriteFailed)
            error = errno != 0 ? errno : EIO;
    }
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout) && error == 0;
    if (!flushed && error == 0)
        error = errno;
    if (std::fclose(stdout) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (flushed && error == 0)
        return exitCode;
    if (error == 0)
        error = EIO;
    // A reader that went away (the caller ignores SIGPIPE) is no error worth a word.
    if (error != EPIPE)
        std::fprintf(stderr, "%s: write error: %s\n", tool, qPrintable(SystemErrorText::of(error)));
    return exitCode == 0 ? 1 : exitCode;
}
