#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The file system calls the programs need beyond what Qt offers: exclusive creation, data synced
// to the disk, a non-blocking open for reading, hard links, a rename that swaps two folders.
// This is the one place that talks to the system about files; the rest of the programs stays
// portable. A call that fails returns false (or -1 for a descriptor) and leaves the reason in
// errno, so callers report it through SystemErrorText.
//
// Linux: the POSIX calls. Windows: CreateFileW handles wrapped in C library descriptors
// (_open_osfhandle), GetFileType and GetFileInformationByHandle for a status, MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH for rename, CreateHardLinkW, FlushFileBuffers
// for sync, and GetLastError mapped onto the errno values the callers test. Windows has no swap
// of two names (exchange fails with ENOSYS) and keeps only the read-only attribute of the
// permission bits.
class PlatformFiles {
public:
    enum class Kind { Regular, Folder, CharacterDevice, Other };
    struct Status {
        Kind kind = Kind::Other;
        qint64 size = 0;
        unsigned permissions = 0; // the permission bits (07777 on Linux)
    };

    // Follows a symbolic link.
    static std::optional<Status> status(const QString &path);
    // Describes a symbolic link itself.
    static std::optional<Status> linkStatus(const QString &path);
    static std::optional<Status> status(int fd);
    // Whether both names lead to the same file (symbolic links are not followed).
    static bool sameFile(const QString &a, const QString &b);
    // Whether a serial port named by its device file has lost it (an adapter pulled out). Windows
    // ports are names (COM3), not files: their loss shows as the port's own error only.
    static bool serialDeviceGone(const QString &port);

    // Creates a file that must not exist yet, for writing; a symbolic link in its place fails.
    static int createNew(const QString &path, unsigned permissions);
    // Opens for reading without waiting, so that a FIFO without a writer returns at once.
    static int openForReading(const QString &path);
    // Opens a log for writing where it is, emptied; a FIFO without a reader fails with ENXIO
    // unless blocking.
    static int openLog(const QString &path, bool blocking);
    // Lets later writes wait for a slow reader instead of failing.
    static void makeBlocking(int fd);
    // Returns the bytes read, 0 at the end, -1 on an error.
    static qint64 read(int fd, char *data, qint64 size);
    // Writes all bytes, continuing after partial writes and interruptions. Returns 0 or errno.
    static int writeAll(int fd, const QByteArray &data);
    static bool sync(int fd);
    static bool setPermissions(int fd, unsigned permissions);
    // Returns 0 or errno, which tells whether written data reached the file.
    static int close(int fd);
    // Makes a rename or a new name in the folder durable; nothing is reported.
    static void syncFolder(const QString &folder);

    // Replaces 'to' when it exists.
    static bool rename(const QString &from, const QString &to);
    // Swaps two existing names in one step; EINVAL, ENOSYS or ENOTSUP when the file system cannot.
    static bool exchange(const QString &a, const QString &b);
    // A second name of the same file (a hard link).
    static bool addName(const QString &existing, const QString &newName);
    static bool remove(const QString &path);
    static bool removeFolder(const QString &path);
    static bool makeFolder(const QString &path, unsigned permissions);
};
