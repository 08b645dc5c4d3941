/*
 * Offers a pseudo-terminal under a chosen link name and notices when a program opens it. open()
 * creates the master side, sets up the line, starts an inotify watch on the device and finally
 * makes the link. takeOpenNotices() is then polled, and close() undoes everything. The descriptors
 * hold -1 when unused, which lets close() run at any stage and more than once.
 */
#include "PseudoTerminal.h"

#include "SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    close();
}

// Returns an empty text on success, otherwise the reason. Any earlier terminal is closed first,
// while m_linkPath still names its link.
QString PseudoTerminal::open(const QString &linkPath)
{
    close();
    m_linkPath = linkPath;
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return QStringLiteral("Cannot create a pseudo-terminal: %1").arg(SystemErrorText::of(errno));

    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        // Taken before close(), whose system calls may overwrite errno.
        const QString reason = SystemErrorText::of(errno);
        close();
        return QStringLiteral("Cannot prepare the pseudo-terminal: %1").arg(reason);
    }
    m_devicePath = QString::fromLocal8Bit(name);

    // Raw bytes both ways until the port's user sets its own line settings.
    termios settings{};
    if (::tcgetattr(m_master, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, B115200);
        ::tcsetattr(m_master, TCSANOW, &settings);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);

    // Tells the moment a program opens the port, which the terminal itself does not report.
    m_openWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A failed watch does not fail open(); takeOpenNotices() then just reports false.
    if (m_openWatch >= 0 && ::inotify_add_watch(m_openWatch, name, IN_OPEN) < 0) {
        ::close(m_openWatch);
        m_openWatch = -1;
    }

    // Made last, so the name appears only once the terminal is ready.
    const QString problem = makeLink();
    if (!problem.isEmpty())
        close();
    return problem;
}

// Empties the queue and reports whether there was an open since the last call; several opens give
// a single true. The descriptor is non-blocking, so the read returns -1 when nothing is left.
bool PseudoTerminal::takeOpenNotices()
{
    if (m_openWatch < 0)
        return false;
    bool opened = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_openWatch, buffer, sizeof buffer);
        if (count <= 0)
            return opened;
        for (ssize_t offset = 0; offset < count;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            opened = opened || (event->mask & IN_OPEN);
            // Events vary in size: a fixed header plus len bytes of name.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

QString PseudoTerminal::makeLink()
{
    // The link test comes first because exists() follows links and is false for one whose target
    // has gone.
    const QFileInfo existing(m_linkPath);
    if (existing.isSymLink()) {
        // Left behind by a simulator that did not end cleanly.
        if (!QFile::remove(m_linkPath))
            return QStringLiteral("Cannot replace the link %1").arg(m_linkPath);
    } else if (existing.exists()) {
        return QStringLiteral("%1 exists and is not a symbolic link; it is left alone").arg(m_linkPath);
    }
    if (::symlink(m_devicePath.toLocal8Bit().constData(), QFile::encodeName(m_linkPath).constData()) != 0)
        return QStringLiteral("Cannot create the link %1: %2").arg(m_linkPath, SystemErrorText::of(errno));
    // Set only on success, so after a failure removeLink() leaves whatever has that name alone.
    m_linkMade = true;
    return {};
}

void PseudoTerminal::removeLink()
{
    if (!m_linkMade)
        return;
    m_linkMade = false;
    // Only our own link: another simulator may have taken the name since.
    if (QFileInfo(m_linkPath).symLinkTarget() == m_devicePath)
        QFile::remove(m_linkPath);
}

void PseudoTerminal::close()
{
    // Needs m_devicePath to recognise the link, and runs before the master is closed, while the
    // device name still belongs to this terminal.
    removeLink();
    if (m_openWatch >= 0) {
        ::close(m_openWatch);
        m_openWatch = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}
