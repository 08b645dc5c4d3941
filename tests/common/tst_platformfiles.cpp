/*
 * Tries the PlatformFiles calls on real directory entries. Before each test and each data row,
 * init() builds a fresh folder with a five-byte file, a folder, a link to the file, a link to
 * nothing and a fifo, so a test may change them freely. Rows use names inside that folder, which
 * path() completes. Where a call is meant to fail, errno carries the reason and is checked before
 * another file call can change it.
 */
#include "PlatformFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

namespace {

// A failing QVERIFY returns from this helper alone: the failure is recorded, but the calling
// function carries on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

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
    // QtTest calls a slot of this name by itself before each test function, and again for each
    // data row.
    void init();
    void tellsKinds_data();
    void tellsKinds();
    void createNewRefusesTakenNames_data();
    void createNewRefusesTakenNames();
    void fifoOpensForReadingWithoutWaiting();
    void exchangeSwapsFolders();
    void sameFileFollowsNoLink();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestPlatformFiles::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which removes the old folder
    // with its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The length matters: the rows that reach this file expect a size of 5.
    writeFile(path("file"), "12345");
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(QFile::link(path("file"), path("link")));
    // No entry named "gone" is ever made, so the link stays dangling and a later test can tell
    // whether something was created through it.
    QVERIFY(QFile::link(path("gone"), path("dangling")));
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
}

void TestPlatformFiles::tellsKinds_data()
{
    using Kind = PlatformFiles::Kind;
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("followLink");
    QTest::addColumn<int>("kind"); // -1: no status
    // A size of -1 means that the size is not compared, since it has no portable value for
    // folders, fifos or links.
    QTest::addColumn<qint64>("size");
    QTest::newRow("file") << "file" << true << int(Kind::Regular) << qint64(5);
    QTest::newRow("folder") << "folder" << true << int(Kind::Folder) << qint64(-1);
    QTest::newRow("fifo") << "fifo" << true << int(Kind::Other) << qint64(-1);
    QTest::newRow("device") << "/dev/null" << true << int(Kind::CharacterDevice) << qint64(-1);
    QTest::newRow("link followed") << "link" << true << int(Kind::Regular) << qint64(5);
    QTest::newRow("link itself") << "link" << false << int(Kind::Other) << qint64(-1);
    // Following this link ends at a name that does not exist, so there is no status; looking at
    // the link itself, as in the next row, finds an entry.
    QTest::newRow("dangling link followed") << "dangling" << true << -1 << qint64(-1);
    QTest::newRow("dangling link itself") << "dangling" << false << int(Kind::Other) << qint64(-1);
    QTest::newRow("missing") << "missing" << false << -1 << qint64(-1);
}

void TestPlatformFiles::tellsKinds()
{
    QFETCH(QString, name);
    QFETCH(bool, followLink);
    QFETCH(int, kind);
    QFETCH(qint64, size);
    const QString where = name.startsWith('/') ? name : path(name);
    // Cleared first so that an ENOENT left by an earlier call cannot satisfy the check below.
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
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nothing") << "dangling";
}

// A name already taken is never written through: not even a link to nowhere, which would
// otherwise create its target wherever it points.
void TestPlatformFiles::createNewRefusesTakenNames()
{
    QFETCH(QString, name);
    const int fd = PlatformFiles::createNew(path(name), 0600);
    // An unexpected success is closed here because the failing comparison below returns at once.
    // On the expected failure no close runs, so errno is kept for the check.
    if (fd >= 0)
        PlatformFiles::close(fd);
    QCOMPARE(fd, -1);
    QVERIFY(errno == EEXIST || errno == ELOOP);
    QCOMPARE(readAll(path("file")), QByteArray("12345"));
    // Had the dangling link been followed, its target would exist now.
    QVERIFY(!QFileInfo::exists(path("gone")));
}

void TestPlatformFiles::fifoOpensForReadingWithoutWaiting()
{
    // A plain open of a fifo for reading waits until a writer appears. There is none here, so a
    // waiting open would hang the test.
    const int fd = PlatformFiles::openForReading(path("fifo"));
    QVERIFY(fd >= 0);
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
    if (!PlatformFiles::exchange(path("other"), path("folder"))) {
        // Not every file system can swap names. Only the error codes that say so lead to a skip;
        // another error fails the test.
        QVERIFY(errno == EINVAL || errno == ENOSYS || errno == ENOTSUP);
        QSKIP("this file system cannot swap two names");
    }
    QCOMPARE(readAll(path("folder/a")), QByteArray("new"));
    QCOMPARE(readAll(path("other/a")), QByteArray("old"));
    // A swap needs both names to exist, so it cannot serve as a rename to a free name.
    QVERIFY(!PlatformFiles::exchange(path("other"), path("missing")));
    QCOMPARE(errno, ENOENT);
}

void TestPlatformFiles::sameFileFollowsNoLink()
{
    QVERIFY(PlatformFiles::addName(path("file"), path("second")));
    QVERIFY(PlatformFiles::sameFile(path("file"), path("second")));
    // The link leads to the same file but is an entry of its own, and the comparison looks at the
    // entries themselves.
    QVERIFY(!PlatformFiles::sameFile(path("file"), path("link")));
    QVERIFY(!PlatformFiles::sameFile(path("file"), path("missing")));
    // The name was taken by the first call, so adding it again must fail, even though it already
    // belongs to the same file.
    QVERIFY(!PlatformFiles::addName(path("file"), path("second")));
    QCOMPARE(errno, EEXIST);
}

#include "TestEntry.h"
QTEST_MAIN(TestPlatformFiles)
#include "tst_platformfiles.moc"
