/*
 * Makes one chosen step of AtomicFileSet::write or createFolder fail and checks that the result is
 * all or nothing. A row names the step as an action and a file, such as "write:b.xml" or
 * "replace:b.xml", and failingAt passes it on through an environment variable that is set just for
 * the duration of the call. Afterwards the tests compare the error text, the contents and the
 * complete folder listing. The variable belongs to the whole process, so the job has to finish its
 * work before it returns.
 */
#include "AtomicFileSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives the marker "<missing>", so it is never mistaken for an
// existing empty file and the failed comparison says what happened.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs job with the write or rename of one file made to fail as on a full disk.
QString failingAt(const QString &step, const std::function<QString()> &job)
{
    qputenv("GATEWRIGHT_FAIL_AT", step.toUtf8());
    const QString result = job();
    // The variable is removed before returning, because the next row prepares its old files with a
    // write made outside this helper, and that write must succeed.
    qunsetenv("GATEWRIGHT_FAIL_AT");
    return result;
}

} // namespace

// A set of files is replaced as one: a failure at any file leaves every old file byte for byte,
// and no helper file behind.
class TestAtomicFileSet : public QObject {
    Q_OBJECT
private slots:
    void replacesAllOrNone_data();
    void replacesAllOrNone();
    void newFolderAppearsOnlyComplete_data();
    void newFolderAppearsOnlyComplete();
};

void TestAtomicFileSet::replacesAllOrNone_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QString>("message");
    QTest::newRow("all written") << QString() << QString();
    QTest::newRow("first write fails") << "write:a.xml"
                                       << "no file was replaced";
    QTest::newRow("second write fails") << "write:b.xml"
                                        << "no file was replaced";
    QTest::newRow("last write fails") << "write:c.xml"
                                      << "no file was replaced";
    QTest::newRow("first rename fails") << "replace:a.xml"
                                        << "no file was replaced";
    // From the second rename on, a.xml already holds its new content, so the expected message
    // changes from nothing replaced to files put back.
    QTest::newRow("second rename fails") << "replace:b.xml"
                                         << "were put back as they were";
    QTest::newRow("last rename fails") << "replace:c.xml"
                                       << "were put back as they were";
}

void TestAtomicFileSet::replacesAllOrNone()
{
    QFETCH(QString, failAt);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    // a.xml and c.xml exist before, b.xml is new.
    QVERIFY(AtomicFileSet::write({{folder.filePath("a.xml"), "old a"}, {folder.filePath("c.xml"), "old c"}})
                .isEmpty());
    const QString error = failingAt(failAt, [&folder] {
        return AtomicFileSet::write({{folder.filePath("a.xml"), "new a, longer"},
                                     {folder.filePath("b.xml"), "new b"},
                                     {folder.filePath("c.xml"), "new c"}});
    });
    if (failAt.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(readAll(folder.filePath("a.xml")), QByteArray("new a, longer"));
        QCOMPARE(readAll(folder.filePath("b.xml")), QByteArray("new b"));
        QCOMPARE(readAll(folder.filePath("c.xml")), QByteArray("new c"));
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the commas would split the macro's arguments.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), (QStringList{"a.xml", "b.xml", "c.xml"}));
        return;
    }
    // The part after the colon is the file: "replace:b.xml" gives b.xml, whose full path the error
    // must contain.
    const QString failed = folder.filePath(failAt.section(':', 1));
    QVERIFY2(error.contains(QDir::toNativeSeparators(failed)) && error.contains(message), qPrintable(error));
    // The old contents are expected in each failing row, also for "replace:c.xml", where a.xml and
    // b.xml come earlier in the set.
    QCOMPARE(readAll(folder.filePath("a.xml")), QByteArray("old a"));
    QCOMPARE(readAll(folder.filePath("c.xml")), QByteArray("old c"));
    // b.xml did not exist before, so undoing the set means removing it, not restoring it. Hidden
    // entries are included to reveal leftover helper files.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), (QStringList{"a.xml", "c.xml"}));
}

void TestAtomicFileSet::newFolderAppearsOnlyComplete_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::newRow("all written") << QString();
    QTest::newRow("second file fails") << "write:b.xml";
    QTest::newRow("last file fails") << "write:c.xml";
}

void TestAtomicFileSet::newFolderAppearsOnlyComplete()
{
    QFETCH(QString, failAt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The target does not exist yet; createFolder has to make it together with its files and the
    // subfolder bin.
    const QString target = dir.filePath("Plant");
    const QString error = failingAt(failAt, [&target] {
        return AtomicFileSet::createFolder(target, {{"a.xml", "a"}, {"b.xml", "b"}, {"c.xml", "c"}}, {"bin"});
    });
    if (failAt.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // entryList sorts by name by default, which puts bin between b.xml and c.xml because '.'
        // sorts before 'i'.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.xml", "b.xml", "bin", "c.xml"}));
        QCOMPARE(readAll(QDir(target).filePath("c.xml")), QByteArray("c"));
    } else {
        // Unlike the replacing test, this one expects the error to name the folder, since the
        // folder as a whole is what failed to appear.
        QVERIFY2(error.contains(QDir::toNativeSeparators(target)) && error.contains("not created"),
                 qPrintable(error));
    }
    // Nothing else appears beside it: no half-made folder under any name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             failAt.isEmpty() ? QStringList{"Plant"} : QStringList{});
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestAtomicFileSet)
#include "tst_atomicfileset.moc"
