/*
 * Checks which folder a program copy uses for its data and what is copied there. Trees are built
 * under a QTemporaryDir, while the two system folders are passed as plain paths and never created.
 * The whole-program tests follow a fixed order: setExeFolder, then chooseDataFolder, then create,
 * because the later steps work from the paths set by the earlier ones. The seeding tests call seed
 * directly with a source from installedData, and compare both the list of copied files it returns
 * and the content left on disk.
 */
#include "ConfiguratorState.h"
#include "ProgramFolders.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// A failing QVERIFY or QCOMPARE returns from this helper alone: the running test is marked as
// failed, but its caller carries on. Opening with WriteOnly empties an existing file first, so
// tests also use this to overwrite content.
void writeFile(const QString &path, const QByteArray &content)
{
    // mkpath also succeeds when the folder is already there, so several files can go into one
    // folder.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
// fails with a readable reason.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An installed tree as cmake --install or the package lays it out: usr/bin and
// usr/share/gatewright/{LANGUAGE,MASTER}. Returns the bin folder.
QString makeInstalledTree(const QString &root)
{
    const QDir usr(QDir(root).filePath("usr"));
    // The bin folder is left empty on purpose: installedCopyKeepsItsDataInTheUserFolder checks
    // that it is still empty at the end.
    usr.mkpath("bin");
    // Three language files and one master file make four in all; seedAddsFilesShippedLater counts
    // on that number, so adding a file here changes its expectation.
    writeFile(usr.filePath("share/gatewright/LANGUAGE/English.lng"), "STR17 = New Configuration\n");
    writeFile(usr.filePath("share/gatewright/LANGUAGE/Italiano.lng"), "STR17 = Nuova Configurazione\n");
    writeFile(usr.filePath("share/gatewright/LANGUAGE/Italiano.bmp"), "BM");
    writeFile(usr.filePath("share/gatewright/MASTER/sim40723.sim"), "firmware");
    return usr.filePath("bin");
}

// Every file under a folder, relative to it, in name order.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden files are included so that stray leftovers show up in a comparison. Folders are not
    // listed, and a missing folder gives an empty list, so tests check folders separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting lets the result be compared with a literal list.
    files.sort();
    return files;
}

} // namespace

class TestProgramFolders : public QObject {
    Q_OBJECT
private slots:
    void portableWhereTheCopyMayKeepItsData_data();
    void portableWhereTheCopyMayKeepItsData();
    void notPortableInAFolderTheUserCannotWrite();
    void portableCopyKeepsEverythingBesideTheExecutable();
    void installedCopyKeepsItsDataInTheUserFolder();
    void seedNeverReplacesTheUsersFiles();
    void seedAddsFilesShippedLater();
    void seededCopyOfAReadOnlyFileIsTheUsers();
    void seedWithoutInstalledDataCopiesNothing();
    void sampleConfigurationOnFirstUseOnly();
};

void TestProgramFolders::portableWhereTheCopyMayKeepItsData_data()
{
    QTest::addColumn<QString>("exeFolder"); // relative to a temporary folder unless absolute
    QTest::addColumn<bool>("installedTree");
    QTest::addColumn<bool>("portable");

    QTest::newRow("build tree") << "build/bin" << false << true;
    QTest::newRow("unpacked copy") << "Gatewright" << false << true;
    // A folder called bin does not count as installed by its name alone; the share/gatewright data
    // beside it makes the difference between this row and the installed tree.
    QTest::newRow("bin without share/gatewright") << "tools/bin" << false << true;
    QTest::newRow("installed tree") << "usr/bin" << true << false;
    // No data tree is laid out for these two rows, so the answer has to come from the path itself
    // and be the same whoever runs the test.
    QTest::newRow("system prefix /usr") << "/usr/bin" << false << false;
    QTest::newRow("system prefix /opt") << "/opt/gatewright" << false << false;
}

void TestProgramFolders::portableWhereTheCopyMayKeepItsData()
{
    QFETCH(QString, exeFolder);
    QFETCH(bool, installedTree);
    QFETCH(bool, portable);

    QTemporaryDir root;
    QString folder = exeFolder;
    // For an installed tree the column text is only a label: makeInstalledTree decides the real
    // path, which is usr/bin under the temporary root. An absolute folder falls through both
    // branches and is used as it stands.
    if (installedTree) {
        folder = makeInstalledTree(root.path());
    } else if (QDir::isRelativePath(exeFolder)) {
        folder = QDir(root.path()).filePath(exeFolder);
        QVERIFY(QDir().mkpath(folder));
    }
    QCOMPARE(ProgramFolders::isPortable(folder), portable);
}

void TestProgramFolders::notPortableInAFolderTheUserCannotWrite()
{
    // Permission bits do not stop root from writing, so the folder below would still be writable.
    if (::geteuid() == 0)
        QSKIP("root may write into any folder");
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath("readonly");
    QVERIFY(QDir().mkpath(folder));
    // Owner execute stays set so the folder can still be entered; write is the one permission
    // taken from the owner.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(!ProgramFolders::isPortable(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestProgramFolders::portableCopyKeepsEverythingBesideTheExecutable()
{
    QTemporaryDir root;
    const QString exe = QDir(root.path()).filePath("portable");
    const QString user = QDir(root.path()).filePath("home/.local/share/Gatewright");
    QVERIFY(QDir().mkpath(exe));

    ConfiguratorState state;
    state.setExeFolder(exe);
    ProgramFolders::chooseDataFolder(state, user);
    ProgramFolders::create(state);

    QCOMPARE(state.Path_Data, exe);
    QCOMPARE(state.Path_Projects, QDir(exe).filePath("PROJECTS"));
    QCOMPARE(SettingsFile::filePath(state.Path_Data), QDir(exe).filePath("Gatewright.xml"));
    QVERIFY(QFileInfo(QDir(exe).filePath("MASTER")).isDir());
    // The user folder was only named, never made by this test, so its existence would mean that a
    // portable copy had left something in the home folder.
    QVERIFY(!QFileInfo::exists(user));
}

void TestProgramFolders::installedCopyKeepsItsDataInTheUserFolder()
{
    QTemporaryDir root;
    const QString bin = makeInstalledTree(root.path());
    const QString user = QDir(root.path()).filePath("home/.local/share/Gatewright");

    ConfiguratorState state;
    state.setExeFolder(bin);
    ProgramFolders::chooseDataFolder(state, user);
    ProgramFolders::create(state);
    // Saving comes after create, so the settings file joins the seeded files in the list compared
    // below.
    QVERIFY(SettingsFile::Save_Setting(state).isEmpty());

    QCOMPARE(state.Path_Exe, bin); // the updater is found beside the configurator
    QCOMPARE(state.Path_Data, user);
    QCOMPARE(state.Path_Master, QDir(user).filePath("MASTER"));
    QCOMPARE(state.Path_Projects, QDir(user).filePath("PROJECTS"));
    QCOMPARE(state.Path_Language, QDir(user).filePath("LANGUAGE"));
    // Three sources meet in this list: the saved settings, the four seeded files and the Boiler
    // sample. Capital letters sort by code, hence Gatewright.xml before LANGUAGE.
    QCOMPARE(filesUnder(user), QStringList({"Gatewright.xml", "LANGUAGE/English.lng", "LANGUAGE/Italiano.bmp",
                                            "LANGUAGE/Italiano.lng", "MASTER/sim40723.sim",
                                            "PROJECTS/Boiler/COB_Request.xml", "PROJECTS/Boiler/COB_Setting.xml",
                                            "PROJECTS/Boiler/ParGen.xml"}));
    QVERIFY(QFileInfo(state.Path_Projects).isDir());
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestProgramFolders::seedNeverReplacesTheUsersFiles()
{
    QTemporaryDir root;
    const QString installed = ProgramFolders::installedData(makeInstalledTree(root.path()));
    const QString user = QDir(root.path()).filePath("data");
    // Both texts differ from the shipped ones, so an overwrite would show in the content and not
    // just in the returned list.
    writeFile(QDir(user).filePath("LANGUAGE/English.lng"), "STR17 = My own text\n");
    writeFile(QDir(user).filePath("MASTER/sim40723.sim"), "real firmware");

    // Four files are shipped and two already exist, which leaves two to copy. The result holds
    // paths relative to the data folder, in name order.
    QCOMPARE(ProgramFolders::seed(installed, user),
             QStringList({"LANGUAGE/Italiano.bmp", "LANGUAGE/Italiano.lng"}));
    QCOMPARE(contentOf(QDir(user).filePath("LANGUAGE/English.lng")), QByteArray("STR17 = My own text\n"));
    QCOMPARE(contentOf(QDir(user).filePath("MASTER/sim40723.sim")), QByteArray("real firmware"));
    // With nothing left to add, a repeated seed returns an empty list, so it can run at each
    // start.
    QCOMPARE(ProgramFolders::seed(installed, user), QStringList());
}

void TestProgramFolders::seedAddsFilesShippedLater()
{
    QTemporaryDir root;
    const QString installed = ProgramFolders::installedData(makeInstalledTree(root.path()));
    const QString user = QDir(root.path()).filePath("data");
    QCOMPARE(ProgramFolders::seed(installed, user).size(), 4);
    writeFile(QDir(user).filePath("LANGUAGE/Italiano.lng"), "STR17 = Edited\n");

    // Adding a file to the installed tree plays the part of a later release. The edited
    // Italiano.lng exists in the user folder and so must stay out of the copied list.
    writeFile(QDir(installed).filePath("LANGUAGE/Deutsch.lng"), "STR17 = Neue Konfiguration\n");
    QCOMPARE(ProgramFolders::seed(installed, user), QStringList({"LANGUAGE/Deutsch.lng"}));
    QCOMPARE(contentOf(QDir(user).filePath("LANGUAGE/Italiano.lng")), QByteArray("STR17 = Edited\n"));
}

void TestProgramFolders::seededCopyOfAReadOnlyFileIsTheUsers()
{
    // Installed files may be read-only; the options dialog does not offer read-only language files.
    QTemporaryDir root;
    const QString installed = ProgramFolders::installedData(makeInstalledTree(root.path()));
    const QString shipped = QDir(installed).filePath("LANGUAGE/Italiano.lng");
    QVERIFY(QFile::setPermissions(shipped,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString user = QDir(root.path()).filePath("data");

    ProgramFolders::seed(installed, user);
    // QFile::copy hands the permissions of the source on to the copy, so the owner's write
    // permission has to be added for the user to edit the file.
    QVERIFY(QFile::permissions(QDir(user).filePath("LANGUAGE/Italiano.lng")) & QFileDevice::WriteOwner);
}

void TestProgramFolders::seedWithoutInstalledDataCopiesNothing()
{
    QTemporaryDir root;
    const QString user = QDir(root.path()).filePath("data");
    QCOMPARE(ProgramFolders::seed(QDir(root.path()).filePath("missing"), user), QStringList());
    // A missing source must not even leave an empty target folder behind.
    QVERIFY(!QFileInfo::exists(user));
}

void TestProgramFolders::sampleConfigurationOnFirstUseOnly()
{
    QTemporaryDir root;
    ConfiguratorState state;
    // chooseDataFolder is not called here, so the projects folder follows from the executable
    // folder alone.
    state.setExeFolder(root.path());
    ProgramFolders::create(state);
    QCOMPARE(filesUnder(state.Path_Projects),
             (QStringList{"Boiler/COB_Request.xml", "Boiler/COB_Setting.xml", "Boiler/ParGen.xml"}));
    // filesUnder does not report folders, so the sample's bin folder needs a check of its own.
    QVERIFY(QFileInfo(QDir(state.Path_Projects).filePath("Boiler/bin")).isDir());
    // The copy is the user's to edit.
    QVERIFY(QFileInfo(QDir(state.Path_Projects).filePath("Boiler/ParGen.xml")).isWritable());

    // A sample the user removed does not come back at the next start.
    QVERIFY(QDir(QDir(state.Path_Projects).filePath("Boiler")).removeRecursively());
    ProgramFolders::create(state);
    QCOMPARE(filesUnder(state.Path_Projects), QStringList());

    // A configuration of the user's own name is never replaced.
    writeFile(QDir(state.Path_Projects).filePath("Boiler/ParGen.xml"), "mine");
    // seedSamples is called directly here, to see from its list that an existing Boiler folder
    // gets no files at all, not even the two that are missing from it.
    QCOMPARE(ProgramFolders::seedSamples(state.Path_Projects), QStringList());
    QCOMPARE(contentOf(QDir(state.Path_Projects).filePath("Boiler/ParGen.xml")), QByteArray("mine"));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
