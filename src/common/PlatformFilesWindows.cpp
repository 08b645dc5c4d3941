// The Windows half of PlatformFiles (PlatformFiles.cpp holds the POSIX one): CreateFileW handles
// wrapped in C library descriptors, errors mapped onto the errno values the callers test.
#include "PlatformFiles.h"

#include <QDir>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The errno value the callers test for a Windows error code.
int errnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOTSUP;
    case ERROR_TOO_MANY_LINKS:
        return EMLINK;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA:
        return ENXIO;
    case ERROR_BROKEN_PIPE:
        return EPIPE;
    default:
        return error == ERROR_SUCCESS ? 0 : EIO;
    }
}

// Returns false with errno set from the last Windows error.
bool failed()
{
    errno = errnoFor(GetLastError());
    return false;
}

bool succeeded(BOOL result)
{
    return result ? true : failed();
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle closed with its owner, for the status calls that open a name only to ask about it.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
    ~OwnedHandle()
    {
        if (isValid())
            CloseHandle(m_handle);
    }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    bool isValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

HANDLE openForQuery(const QString &path, bool followLink)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Permission bits as far as Windows has them: the read-only attribute.
unsigned permissionsFrom(DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0777;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

std::optional<PlatformFiles::Status> statusOfHandle(HANDLE handle)
{
    PlatformFiles::Status status;
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_CHAR) {
        status.kind = PlatformFiles::Kind::CharacterDevice;
        return status;
    }
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
            failed();
            return std::nullopt;
        }
        return status; // a pipe: Kind::Other
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        failed();
        return std::nullopt;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        status.kind = PlatformFiles::Kind::Other;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        status.kind = PlatformFiles::Kind::Folder;
    else
        status.kind = PlatformFiles::Kind::Regular;
    status.size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    status.permissions = permissionsFrom(info.dwFileAttributes);
    return status;
}

std::optional<PlatformFiles::Status> statusOfName(const QString &path, bool followLink)
{
    const OwnedHandle handle(openForQuery(path, followLink));
    if (!handle.isValid()) {
        failed();
        return std::nullopt;
    }
    return statusOfHandle(handle.get());
}

// Turns an open handle into a descriptor of the C library, which then owns it.
int descriptorOf(HANDLE handle, int flags)
{
    if (handle == INVALID_HANDLE_VALUE) {
        failed();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

} // namespace

std::optional<PlatformFiles::Status> PlatformFiles::status(const QString &path)
{
    return statusOfName(path, true);
}

std::optional<PlatformFiles::Status> PlatformFiles::linkStatus(const QString &path)
{
    return statusOfName(path, false);
}

std::optional<PlatformFiles::Status> PlatformFiles::status(int fd)
{
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    return statusOfHandle(handle);
}

bool PlatformFiles::sameFile(const QString &a, const QString &b)
{
    const OwnedHandle first(openForQuery(a, false));
    const OwnedHandle second(openForQuery(b, false));
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION other{};
    return first.isValid() && second.isValid() && GetFileInformationByHandle(first.get(), &one) &&
           GetFileInformationByHandle(second.get(), &other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

int PlatformFiles::createNew(const QString &path, unsigned permissions)
{
    // CREATE_NEW never follows a link in the file's place: an existing name of any kind fails.
    const DWORD attributes = (permissions & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return descriptorOf(handle, _O_WRONLY);
}

int PlatformFiles::openForReading(const QString &path)
{
    // A pipe or a device opens without waiting; the caller refuses it by its status.
    const HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return descriptorOf(handle, _O_RDONLY);
}

int PlatformFiles::openLog(const QString &path, bool blocking)
{
    // A named pipe (\\.\pipe\...) takes the place of a FIFO; a pipe without a server fails at once.
    static_cast<void>(blocking);
    const HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A new handle stands at the start: the end set there empties the file.
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK && !SetEndOfFile(handle)) {
        failed();
        CloseHandle(handle);
        return -1;
    }
    return descriptorOf(handle, _O_WRONLY);
}

void PlatformFiles::makeBlocking(int fd)
{
    // Windows handles opened without FILE_FLAG_OVERLAPPED always block.
    static_cast<void>(fd);
}

qint64 PlatformFiles::read(int fd, char *data, qint64 size)
{
    DWORD got = 0;
    const DWORD asked = DWORD(qMin<qint64>(size, 1 << 30));
    if (ReadFile(handleOf(fd), data, asked, &got, nullptr))
        return qint64(got);
    // The writer of a pipe has gone: the end of the data.
    if (GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    failed();
    return -1;
}

int PlatformFiles::writeAll(int fd, const QByteArray &data)
{
    const HANDLE handle = handleOf(fd);
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD asked = DWORD(qMin<qsizetype>(left, 1 << 30));
        if (!WriteFile(handle, next, asked, &written, nullptr)) {
            failed();
            return errno;
        }
        if (written == 0)
            return EIO;
        next += written;
        left -= written;
    }
    return 0;
}

bool PlatformFiles::sync(int fd)
{
    return succeeded(FlushFileBuffers(handleOf(fd)));
}

bool PlatformFiles::setPermissions(int fd, unsigned permissions)
{
    FILE_BASIC_INFO info{};
    const HANDLE handle = handleOf(fd);
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info))
        return failed();
    if (permissions & 0222)
        info.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    else
        info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (info.FileAttributes == 0)
        info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return succeeded(SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info));
}

int PlatformFiles::close(int fd)
{
    // Windows reports a failed write at the write, not at the close.
    return ::_close(fd) == 0 ? 0 : errno;
}

void PlatformFiles::syncFolder(const QString &folder)
{
    // A rename with MOVEFILE_WRITE_THROUGH is durable when it returns; a folder has nothing to sync.
    static_cast<void>(folder);
}

bool PlatformFiles::rename(const QString &from, const QString &to)
{
    // Like POSIX rename, an empty folder in the target's place is replaced.
    const auto source = linkStatus(from);
    const auto target = linkStatus(to);
    if (source && target && source->kind == Kind::Folder && target->kind == Kind::Folder)
        RemoveDirectoryW(wide(to).c_str());
    return succeeded(MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

bool PlatformFiles::exchange(const QString &a, const QString &b)
{
    // Windows has no call that swaps two names: the callers move one aside instead.
    static_cast<void>(a);
    static_cast<void>(b);
    errno = ENOSYS;
    return false;
}

bool PlatformFiles::addName(const QString &existing, const QString &newName)
{
    // NTFS has hard links; FAT and most network shares fail with ENOTSUP.
    return succeeded(CreateHardLinkW(wide(newName).c_str(), wide(existing).c_str(), nullptr));
}

bool PlatformFiles::remove(const QString &path)
{
    const std::wstring name = wide(path);
    if (DeleteFileW(name.c_str()))
        return true;
    // POSIX removes a read-only file from a writable folder; Windows needs the attribute cleared.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failed();
    SetFileAttributesW(name.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    if (DeleteFileW(name.c_str()))
        return true;
    const DWORD error = GetLastError();
    SetFileAttributesW(name.c_str(), attributes);
    errno = errnoFor(error);
    return false;
}

bool PlatformFiles::removeFolder(const QString &path)
{
    return succeeded(RemoveDirectoryW(wide(path).c_str()));
}

bool PlatformFiles::makeFolder(const QString &path, unsigned permissions)
{
    static_cast<void>(permissions);
    return succeeded(CreateDirectoryW(wide(path).c_str(), nullptr));
}

bool PlatformFiles::serialDeviceGone(const QString &port)
{
    static_cast<void>(port);
    return false;
}

#endif
