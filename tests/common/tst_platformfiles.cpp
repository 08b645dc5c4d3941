/*
 * Checks the thin layer of file calls against real files, folders, links and pipes. init() lays
 * out the same small set of names in a new temporary folder before every test and every table row,
 * so a test may rename or delete them freely. Failures are checked by their errno value as well as
 * by the result, because callers can tell the causes apart only by it. Rows for symbolic links are
 * left out on Windows.
 */
#include "PlatformFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// A failed QVERIFY here leaves only this helper: the failure is recorded, but the calling test
// goes on. The data reaches the disk when the QFile is destroyed at the end.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The marker text keeps a file that cannot be opened distinct from one that is empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The file calls the atomic writer, the bounded reader and the image save stand on: what kind of
// file a name leads to, creation that never reuses or follows a name, and the folder swap.
class TestPlatformFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot by its name before each test function and again for each data row.
    void init();
    void tellsKinds_data();
    void tellsKinds();
    void createNewRefusesTakenNames_data();
    void createNewRefusesTakenNames();
    void fifoOpensForReadingWithoutWaiting();
    void exchangeSwapsFolders();
    void sameFileFollowsNoLink();
    void renameReplacesAndRemoveTakesReadOnly();

private:
    // Assigning a new folder in init() destroys the old one and removes its contents from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A FIFO on Linux; on Windows, where a FIFO has no name in a folder, a named pipe.
    QString m_fifo;
#ifdef Q_OS_WIN
    // The server end of the pipe must stay open as long as a test uses the name, since the name
    // vanishes with the last handle.
    HANDLE m_pipe = INVALID_HANDLE_VALUE;

public:
    // init() closes the pipe of the row before; this closes the one that the last row leaves open.
    ~TestPlatformFiles() override
    {
        if (m_pipe != INVALID_HANDLE_VALUE)
            CloseHandle(m_pipe);
    }
#endif
};

void TestPlatformFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Five bytes, the size the status rows expect.
    writeFile(path("file"), "12345");
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
#ifdef Q_OS_WIN
    // Symbolic links need rights on Windows that the programs' users do not have: no link rows.
    if (m_pipe != INVALID_HANDLE_VALUE)
        CloseHandle(m_pipe);
    // The process id keeps the names of two test runs at the same time apart.
    m_fifo = QStringLiteral("\\\\.\\pipe\\gw-test-%1").arg(QCoreApplication::applicationPid());
    // Outbound means that data flows from this end to the client, so the test can open the name
    // for reading.
    m_pipe = CreateNamedPipeW(m_fifo.toStdWString().c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                              PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    QVERIFY(m_pipe != INVALID_HANDLE_VALUE);
#else
    QVERIFY(QFile::link(path("file"), path("link")));
    // Nothing ever creates "gone", so this link leads nowhere.
    QVERIFY(QFile::link(path("gone"), path("dangling")));
    m_fifo = path("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
#endif
}

void TestPlatformFiles::tellsKinds_data()
{
    using Kind = PlatformFiles::Kind;
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("followLink");
    QTest::addColumn<int>("kind"); // -1: no status
    // A size of -1 means that the size is not compared.
    QTest::addColumn<qint64>("size");
    QTest::newRow("file") << "file" << true << int(Kind::Regular) << qint64(5);
    QTest::newRow("folder") << "folder" << true << int(Kind::Folder) << qint64(-1);
    QTest::newRow("fifo") << "fifo" << true << int(Kind::Other) << qint64(-1);
#ifdef Q_OS_WIN
    QTest::newRow("device") << "NUL" << true << int(Kind::CharacterDevice) << qint64(-1);
#else
    QTest::newRow("device") << "/dev/null" << true << int(Kind::CharacterDevice) << qint64(-1);
    QTest::newRow("link followed") << "link" << true << int(Kind::Regular) << qint64(5);
    // Asked about without following it, a link is neither a regular file nor a folder, even when
    // its target is one.
    QTest::newRow("link itself") << "link" << false << int(Kind::Other) << qint64(-1);
    QTest::newRow("dangling link followed") << "dangling" << true << -1 << qint64(-1);
    QTest::newRow("dangling link itself") << "dangling" << false << int(Kind::Other) << qint64(-1);
#endif
    QTest::newRow("missing") << "missing" << false << -1 << qint64(-1);
}

void TestPlatformFiles::tellsKinds()
{
    QFETCH(QString, name);
    QFETCH(bool, followLink);
    QFETCH(int, kind);
    QFETCH(qint64, size);
    // Table rows are built before init() has made a folder, so they hold short names that are
    // resolved here. "fifo" becomes the pipe's name, "/dev/null" and "NUL" stay as they are, and
    // "file" becomes a path in the temporary folder.
    const QString where = name == "fifo"                                  ? m_fifo
                          : QFileInfo(name).isAbsolute() || name == "NUL" ? name
                                                                          : path(name);
    // Cleared so that an ENOENT found below was set by this call and is not left from an earlier
    // one.
    errno = 0;
    const auto status = followLink ? PlatformFiles::status(where) : PlatformFiles::linkStatus(where);
    if (kind < 0) {
        QVERIFY(!status);
        QCOMPARE(errno, ENOENT);
        return;
    }
    QVERIFY(status);
    QCOMPARE(int(status->kind), kind);
    if (size >= 0)
        QCOMPARE(status->size, size);
}

void TestPlatformFiles::createNewRefusesTakenNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "file";
    QTest::newRow("folder") << "folder";
#ifndef Q_OS_WIN
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nothing") << "dangling";
#endif
}

// A name already taken is never written through: not even a link to nowhere, which would
// otherwise create its target wherever it points.
void TestPlatformFiles::createNewRefusesTakenNames()
{
    QFETCH(QString, name);
    // Should a descriptor come back after all, it is closed before the comparison, which would
    // leave the function on a mismatch. On the expected path close() is not called and errno stays
    // as createNew() set it.
    const int fd = PlatformFiles::createNew(path(name), 0600);
    if (fd >= 0)
        PlatformFiles::close(fd);
    QCOMPARE(fd, -1);
    // Systems differ over a link in the last place of a path: it may count as an existing name or
    // as a link that must not be followed.
    QVERIFY(errno == EEXIST || errno == ELOOP);
    QCOMPARE(readAll(path("file")), QByteArray("12345"));
    QVERIFY(!QFileInfo::exists(path("gone")));
}

void TestPlatformFiles::fifoOpensForReadingWithoutWaiting()
{
    // On Linux a plain open of a FIFO for reading waits until a writer comes. None comes here, so
    // a call that waited would hang the test.
    const int fd = PlatformFiles::openForReading(m_fifo);
    QVERIFY(fd >= 0);
    // The kind is asked of the open descriptor, not of the name, which could lead to another file
    // by then.
    const auto status = PlatformFiles::status(fd);
    PlatformFiles::close(fd);
    QVERIFY(status);
    QCOMPARE(int(status->kind), int(PlatformFiles::Kind::Other));
}

void TestPlatformFiles::exchangeSwapsFolders()
{
    QVERIFY(QDir(m_dir->path()).mkdir("other"));
    writeFile(path("folder/a"), "old");
    writeFile(path("other/a"), "new");
    // Only the errors that mean "not supported" lead to a skip; any other errno fails the test.
    if (!PlatformFiles::exchange(path("other"), path("folder"))) {
        QVERIFY(errno == EINVAL || errno == ENOSYS || errno == ENOTSUP);
        QSKIP("this file system cannot swap two names");
    }
    // Both sides are read, since a plain replacement would also put "new" into the folder but
    // would lose "old".
    QCOMPARE(readAll(path("folder/a")), QByteArray("new"));
    QCOMPARE(readAll(path("other/a")), QByteArray("old"));
    QVERIFY(!PlatformFiles::exchange(path("other"), path("missing")));
    QCOMPARE(errno, ENOENT);
}

void TestPlatformFiles::sameFileFollowsNoLink()
{
    // The second name is a hard link: two names for one file, neither of them a link to the other.
    QVERIFY(PlatformFiles::addName(path("file"), path("second")));
    QVERIFY(PlatformFiles::sameFile(path("file"), path("second")));
#ifndef Q_OS_WIN
    // Following the link would reach the same file, so a true here would mean that it had been
    // followed.
    QVERIFY(!PlatformFiles::sameFile(path("file"), path("link")));
#endif
    QVERIFY(!PlatformFiles::sameFile(path("file"), path("missing")));
    // The name was taken by the first call, and adding a name must not replace one.
    QVERIFY(!PlatformFiles::addName(path("file"), path("second")));
    QCOMPARE(errno, EEXIST);
}

// What the atomic writer and the image save take from POSIX and Windows gives otherwise: a rename
// replaces a file and an empty folder; a read-only file in a writable folder can be removed.
void TestPlatformFiles::renameReplacesAndRemoveTakesReadOnly()
{
    writeFile(path("new"), "new");
    QVERIFY(PlatformFiles::rename(path("new"), path("file")));
    QCOMPARE(readAll(path("file")), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(path("new")));

    QVERIFY(QDir(m_dir->path()).mkdir("fresh"));
    writeFile(path("fresh/a"), "fresh");
    // "folder" is still empty as init() made it; POSIX refuses to rename over a folder that has
    // entries.
    QVERIFY(PlatformFiles::rename(path("fresh"), path("folder")));
    QCOMPARE(readAll(path("folder/a")), QByteArray("fresh"));

    QVERIFY(QFile::setPermissions(path("file"), QFileDevice::ReadOwner));
    QVERIFY(PlatformFiles::remove(path("file")));
    QVERIFY(!QFileInfo::exists(path("file")));
    // The second removal finds nothing and must say so, not report success.
    QVERIFY(!PlatformFiles::remove(path("file")));
    QCOMPARE(errno, ENOENT);
}

#include "TestEntry.h"
QTEST_MAIN(TestPlatformFiles)
#include "tst_platformfiles.moc"
