/*
 * Forks, applies the limits in the child, runs the job there and sends its text back through a
 * pipe as UTF-8. The parent reads the pipe to its end, then collects the child's exit status and
 * turns a failed fork, a signal or a nonzero exit code into the one text "<child failed>". On
 * Windows the job is not run and that text comes back at once.
 */
#include "ChildRun.h"

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_WIN

bool ChildRun::canLimit()
{
    return false;
}

QString ChildRun::run(const std::function<QString()> &job, const Limits &limits)
{
    static_cast<void>(job);
    static_cast<void>(limits);
    return QStringLiteral("<child failed>");
}

#else
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The address space the process holds now (VmSize), in bytes; 0 when unknown.
qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives the figure in kB: "VmSize:   10240 kB" loses its seven-character label,
        // becomes "10240 kB", and yields 10240 * 1024 = 10485760 bytes.
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

void applyLimits(const ChildRun::Limits &limits)
{
    if (limits.memoryGrowthLimit >= 0) {
        // RLIMIT_AS caps the whole address space, not its growth, so the present size is added:
        // 100 MiB held and 50 MiB allowed set a cap of 150 MiB. An unknown size (0) ends the child
        // instead of setting a cap that is far too low.
        const qint64 inUse = addressSpaceInUse();
        const rlimit memory{rlim_t(inUse + limits.memoryGrowthLimit),
                            rlim_t(inUse + limits.memoryGrowthLimit)};
        if (inUse == 0 || ::setrlimit(RLIMIT_AS, &memory) != 0)
            ::_exit(3);
    }
    if (limits.fileSizeLimit >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{rlim_t(limits.fileSizeLimit), rlim_t(limits.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            ::_exit(3);
    }
    constexpr uid_t nobody = 65534;
    // The group changes first: once setuid() has given up root, setgid() would be refused.
    if (limits.withoutRoot && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
        ::_exit(3);
}

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than offered, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return;
        done += written;
    }
}

} // namespace

QString ChildRun::run(const std::function<QString()> &job, const Limits &limits)
{
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0)
        return QStringLiteral("<child failed>");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        applyLimits(limits);
        // The child leaves through _exit(), so the exit handlers and stdio buffers copied from the
        // parent are not run or flushed a second time.
        writeAll(ends[1], job().toUtf8());
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray output;
    char buffer[4096];
    ssize_t got = 0;
    // Reading comes before waitpid(): a child whose text overfills the pipe would block in write()
    // while the parent waited for it to end. End of file arrives only because the parent has
    // closed its own copy of the write end.
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, got);
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<child failed>");
    return QString::fromUtf8(output);
}

bool ChildRun::canLimit()
{
    return true;
}

#endif
