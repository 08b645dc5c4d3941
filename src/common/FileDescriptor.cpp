/*
 * Closes the descriptor at most once: closeNow forgets it before closing it.
 */
#include "FileDescriptor.h"

#include "PlatformFiles.h"

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        PlatformFiles::close(m_fd);
}

int FileDescriptor::closeNow()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 ? 0 : PlatformFiles::close(fd);
}
