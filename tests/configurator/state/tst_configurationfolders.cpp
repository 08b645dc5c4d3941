/*
 * Checks how configuration folders under PROJECTS are created, listed, restored and opened. A
 * function ending in _data fills a table, and its namesake without the suffix runs once per row,
 * in a fresh temporary folder where the disk matters. makeEntries() and entriesOf() share one
 * notation, a trailing "/" for a folder, so the layout before and after a call can be compared as
 * plain lists. The preselection and open tests work on names and path strings alone and create no
 * folder.
 */
#include "ConfigurationFolders.h"
#include "ConfiguratorState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Lays out entries under a folder: "name/" is a folder, anything else an empty file.
void makeEntries(const QString &folder, const QStringList &entries)
{
    // Done even for an empty list, so makeEntries(projects, {}) leaves an existing but empty
    // folder. The helper has to return void, because a failing QVERIFY expands to a plain return.
    QDir().mkpath(folder);
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(folder).mkpath(entry));
        } else {
            const QString path = QDir(folder).filePath(entry);
            // Creates the parents first, so "Full/ParGen.xml" works without an entry for "Full/".
            // mkpath() also succeeds on a folder that is already there, so entries may overlap.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
}

// Every entry under a folder, hidden ones included, folders marked with "/", in name order.
QStringList entriesOf(const QString &folder)
{
    QStringList result;
    // Hidden entries must show up, or rows such as ".Cfg/" would compare against an empty list. A
    // missing folder also gives an empty list, so a caller who cares has to check that it exists.
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos)
        result << info.fileName() + (info.isDir() ? QStringLiteral("/") : QString());
    return result;
}

} // namespace

using Creation = ConfigurationFolders::Creation;
// Lets Creation be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// before the first use of the type in a table.
Q_DECLARE_METATYPE(ConfigurationFolders::Creation)

class TestConfigurationFolders : public QObject {
    Q_OBJECT
private slots:
    void create_data();
    void create();
    void newFolderHoldsOnlyAnEmptyBin();
    void createWithoutProjectsFolderFails();
    void list_data();
    void list();
    void preselection_data();
    void preselection();
    void restoredFolder_data();
    void restoredFolder();
    void openSetsTheFilePaths();
    void openNameFollowsPathConfiguration();
};

void TestConfigurationFolders::create_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Creation>("result");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("new name") << QStringList{"Other/"} << "Plant" << Creation::Created
                              << QStringList{"Other/", "Plant/"};
    // Leading blanks are part of the name: the folder on disk must begin with the same two spaces.
    QTest::newRow("blanks kept as typed")
        << QStringList{} << "  Plant 2" << Creation::Created << QStringList{"  Plant 2/"};
    QTest::newRow("empty") << QStringList{"Other/"} << "" << Creation::EmptyName << QStringList{"Other/"};
    QTest::newRow("same name") << QStringList{"Plant/"} << "Plant" << Creation::AlreadyExists
                               << QStringList{"Plant/"};
    // Must hold on a case-sensitive file system too, where "Plant" and "PLANT" could exist side by
    // side. The folder keeps its old spelling.
    QTest::newRow("same name in other case")
        << QStringList{"Plant/"} << "PLANT" << Creation::AlreadyExists << QStringList{"Plant/"};
    // ".cfg" as a new name would be refused for its leading dot, as ".plant" is below.
    // AlreadyExists here means that the search for an existing folder takes precedence over the
    // name rules and includes hidden folders.
    QTest::newRow("hidden folder in other case")
        << QStringList{".Cfg/"} << ".cfg" << Creation::AlreadyExists << QStringList{".Cfg/"};
    // Only a folder counts as an existing configuration. A file that differs just in case still
    // blocks the name, but with InvalidName.
    QTest::newRow("a file holds the name")
        << QStringList{"notes"} << "Notes" << Creation::InvalidName << QStringList{"notes"};
    QTest::newRow("colon") << QStringList{} << "a:b" << Creation::InvalidName << QStringList{};
    QTest::newRow("question mark") << QStringList{} << "why?" << Creation::InvalidName << QStringList{};
    // Resolved against PROJECTS this would land beside it, which is why create() also compares the
    // content of the parent folder.
    QTest::newRow("path upwards") << QStringList{} << "../escape" << Creation::InvalidName << QStringList{};
    QTest::newRow("dot dot") << QStringList{} << ".." << Creation::InvalidName << QStringList{};
    QTest::newRow("sub-folder") << QStringList{"Plant/"} << "Plant/Sub" << Creation::InvalidName
                                << QStringList{"Plant/"};
    // Windows reserves device names such as AUX even when an extension follows, and the rule is
    // expected on other platforms too.
    QTest::newRow("device name") << QStringList{} << "aux.cfg" << Creation::InvalidName << QStringList{};
    QTest::newRow("trailing dot") << QStringList{} << "Plant." << Creation::InvalidName << QStringList{};
    QTest::newRow("leading dot") << QStringList{} << ".plant" << Creation::InvalidName << QStringList{};
    // "." would resolve to PROJECTS itself, which exists, yet the answer must be InvalidName and
    // not AlreadyExists.
    QTest::newRow("dot") << QStringList{"Plant/"} << "." << Creation::InvalidName << QStringList{"Plant/"};
    // An existing folder is named as such even when its name breaks the rules for new names.
    QTest::newRow("existing folder with a refused name")
        << QStringList{"Line /"} << "line " << Creation::AlreadyExists << QStringList{"Line /"};
}

void TestConfigurationFolders::create()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(Creation, result);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    const QString projects = dir.filePath("PROJECTS");
    makeEntries(projects, existing);
    QCOMPARE(ConfigurationFolders::create(projects, name), result);
    QCOMPARE(entriesOf(projects), after);
    // Nothing may appear beside the configurations folder.
    QCOMPARE(entriesOf(dir.path()), QStringList{"PROJECTS/"});
}

void TestConfigurationFolders::newFolderHoldsOnlyAnEmptyBin()
{
    QTemporaryDir dir;
    // Gives the data folder a file in MASTER, so the checks below also show that nothing from
    // there ends up in the new configuration.
    makeEntries(dir.filePath("MASTER"), {"sim40723.sim"});
    const QString projects = dir.filePath("PROJECTS");
    makeEntries(projects, {});
    QCOMPARE(ConfigurationFolders::create(projects, "Line 1"), Creation::Created);
    // Has to come before the next check, since entriesOf() would return an empty list for a
    // missing bin as well.
    QCOMPARE(entriesOf(projects + "/Line 1"), QStringList{"bin/"});
    QCOMPARE(entriesOf(projects + "/Line 1/bin"), QStringList{});
}

void TestConfigurationFolders::createWithoutProjectsFolderFails()
{
    QTemporaryDir dir;
    const QString projects = dir.filePath("PROJECTS");
    // PROJECTS is deliberately not laid out here. create() must not make it on the way, and
    // reports the same value as for a bad name.
    QCOMPARE(ConfigurationFolders::create(projects, "Plant"), Creation::InvalidName);
    QVERIFY(!QFileInfo::exists(projects));
}

void TestConfigurationFolders::list_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("none") << QStringList{} << QStringList{};
    // A plain comparison by character code would put the capitals first: Alpha, Delta, beta,
    // gamma.
    QTest::newRow("sorted without regard to case") << QStringList{"beta/", "Alpha/", "gamma/", "Delta/"}
                                                   << QStringList{"Alpha", "beta", "Delta", "gamma"};
    // Windows folders can hold neither names equal but for case nor the unusable ones.
#ifndef Q_OS_WIN
    QTest::newRow("names equal but for case keep a fixed order")
        << QStringList{"abc/", "ABC/", "Abc/"} << QStringList{"ABC", "Abc", "abc"};
#endif
    // Without case, the blank sorts before the digit 1, so "b 2" leads; "B1" then precedes "b10"
    // because it is the beginning of it.
    QTest::newRow("digits and blanks")
        << QStringList{"b 2/", "b10/", "B1/"} << QStringList{"b 2", "B1", "b10"};
    QTest::newRow("hidden folders left out")
        << QStringList{".git/", "Plant/", ".Backup/"} << QStringList{"Plant"};
    QTest::newRow("files left out") << QStringList{"readme.txt", "Plant/", "Zeta"} << QStringList{"Plant"};
    // The two "Full" entries make one folder with content, and "Empty" has none; both are listed,
    // so a folder without a bin or ParGen.xml still counts.
    QTest::newRow("content not examined")
        << QStringList{"Empty/", "Full/bin/", "Full/ParGen.xml"} << QStringList{"Empty", "Full"};
#ifndef Q_OS_WIN
    QTest::newRow("unusable names left out")
        << QStringList{"a:b/", "CON/", "Plant/", "trail./"} << QStringList{"Plant"};
#endif
}

void TestConfigurationFolders::list()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, names);

    QTemporaryDir dir;
    const QString projects = dir.filePath("PROJECTS");
    makeEntries(projects, existing);
    QCOMPARE(ConfigurationFolders::Load_Existing_Configuration(projects), names);
}

void TestConfigurationFolders::preselection_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("openName");
    QTest::addColumn<int>("search");
    QTest::addColumn<int>("selected");

    // "beta" and "Beta" differ only in case, so "BETA" matches both and the lower index, 1, must
    // win.
    const QStringList names{"Alpha", "beta", "Beta", "gamma"};
    QTest::newRow("exact") << names << "gamma" << 3 << 3;
    QTest::newRow("other case") << names << "ALPHA" << 0 << 0;
    QTest::newRow("first of two equal names") << names << "BETA" << 1 << 1;
    // The two functions part here: the search reports -1, while the preselection falls back to the
    // first entry, 0. With an empty list there is no entry to fall back to, and both give -1.
    QTest::newRow("not in the list") << names << "Omega" << -1 << 0;
    QTest::newRow("none open") << names << "" << -1 << 0;
    QTest::newRow("no prefix match") << names << "Alp" << -1 << 0;
    QTest::newRow("empty list") << QStringList{} << "Alpha" << -1 << -1;
    QTest::newRow("empty list, none open") << QStringList{} << "" << -1 << -1;
}

void TestConfigurationFolders::preselection()
{
    QFETCH(QStringList, names);
    QFETCH(QString, openName);
    QFETCH(int, search);
    QFETCH(int, selected);
    QCOMPARE(ConfigurationFolders::Search_Open_Conf(names, openName), search);
    QCOMPARE(ConfigurationFolders::preselection(names, openName), selected);
}

void TestConfigurationFolders::restoredFolder_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("restored");

    QTest::newRow("folder exists") << QStringList{"PROJECTS/Plant/"} << "Plant"
                                   << "PROJECTS/Plant";
    QTest::newRow("folder gone") << QStringList{"PROJECTS/Other/"} << "Plant"
                                 << "";
    QTest::newRow("no name") << QStringList{"PROJECTS/Plant/"} << ""
                             << "";
    QTest::newRow("a file of that name") << QStringList{"PROJECTS/Plant"} << "Plant"
                                         << "";
    QTest::newRow("name leaving the folder") << QStringList{"MASTER/"} << "../MASTER"
                                             << "";
    // QDir::filePath() returns an absolute argument unchanged, so joining alone would lead out of
    // PROJECTS to a folder that exists on Unix.
    QTest::newRow("absolute path") << QStringList{"MASTER/"} << "/tmp"
                                   << "";
    // The folder does exist; it is refused because a configuration name is a single level.
    QTest::newRow("name of two levels") << QStringList{"PROJECTS/Plant/bin/"} << "Plant/bin"
                                        << "";
    QTest::newRow("unusable but existing") << QStringList{"PROJECTS/a:b/"} << "a:b"
                                           << "";
}

void TestConfigurationFolders::restoredFolder()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, projectName);
    QFETCH(QString, restored);

    QTemporaryDir dir;
    makeEntries(dir.path(), existing);
    ConfiguratorState state;
    state.setExeFolder(dir.path());
    state.Project_Name = projectName;
    // The empty case is kept apart because filePath() with an empty name would yield the temporary
    // folder's path, not an empty string.
    const QString expected = restored.isEmpty() ? QString() : QDir(dir.path()).filePath(restored);
    QCOMPARE(ConfigurationFolders::restoredFolder(state), expected);
}

void TestConfigurationFolders::openSetsTheFilePaths()
{
    ConfiguratorState state;
    state.setExeFolder("/opt/gw");
    ConfigurationFolders::open(state, "Plant");
    QCOMPARE(state.Project_Name, QString("Plant"));
    QCOMPARE(state.Path_Configuration, QString("/opt/gw/PROJECTS/Plant"));
    QCOMPARE(state.File_ParGen, QString("/opt/gw/PROJECTS/Plant/ParGen.xml"));
    QCOMPARE(state.File_COB_Request, QString("/opt/gw/PROJECTS/Plant/COB_Request.xml"));
    QCOMPARE(state.File_COB_Setting, QString("/opt/gw/PROJECTS/Plant/COB_Setting.xml"));

    // Reuses the state opened above, so paths left over from "Plant" would show. An empty name
    // must clear them and not point at PROJECTS itself.
    ConfigurationFolders::open(state, "");
    QCOMPARE(state.Project_Name, QString());
    QCOMPARE(state.Path_Configuration, QString());
    QCOMPARE(state.File_ParGen, QString());
}

void TestConfigurationFolders::openNameFollowsPathConfiguration()
{
    ConfiguratorState state;
    state.setExeFolder("/opt/gw");
    QCOMPARE(ConfigurationFolders::openName(state), QString());
    ConfigurationFolders::open(state, "Line 3");
    QCOMPARE(ConfigurationFolders::openName(state), QString("Line 3"));
    // The name comes from the folder, not from Project_Name.
    state.Project_Name = "Different";
    QCOMPARE(ConfigurationFolders::openName(state), QString("Line 3"));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestConfigurationFolders)
#include "tst_configurationfolders.moc"
