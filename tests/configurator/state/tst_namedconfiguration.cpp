/*
 * Checks how an argument that may be a configuration's name or a path is turned into a folder.
 * Each row is resolved against a fresh PROJECTS with two configurations; only a bare name found
 * there, in whatever case, becomes a path, and other arguments come back unchanged.
 */
#include "NamedConfiguration.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestNamedConfiguration : public QObject {
    Q_OBJECT
private slots:
    void folder_data();
    void folder();
};

void TestNamedConfiguration::folder_data()
{
    QTest::addColumn<QString>("argument"); // %1: the temporary folder
    QTest::addColumn<QString>("expected"); // %1: the temporary folder, %2: its PROJECTS

    QTest::newRow("a name") << "Pump Station" << "%2/Pump Station";
    QTest::newRow("a name in another case") << "pump station" << "%2/Pump Station";
    QTest::newRow("an unknown name stays") << "Boiler" << "Boiler";
    QTest::newRow("a path is a path") << "%1/PROJECTS/Pump Station" << "%1/PROJECTS/Pump Station";
    QTest::newRow("a relative path with a separator") << "x/Pump Station" << "x/Pump Station";
    // "." exists in any working directory, so it must come back as given.
    QTest::newRow("an existing file or folder of that name wins") << "." << ".";
    QTest::newRow("empty") << "" << "";
}

void TestNamedConfiguration::folder()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QString projects = QDir(root.path()).filePath("PROJECTS");
    QVERIFY(QDir().mkpath(QDir(projects).filePath("Pump Station/bin")));
    QVERIFY(QDir().mkpath(QDir(projects).filePath("Line 1")));
    const QString given = argument.contains("%1") ? argument.arg(root.path()) : argument;
    // Uses replace() because arg() fills the lowest marker present first: in "%2/Pump Station" it
    // would put the root where PROJECTS belongs.
    const QString wanted = expected.contains("%") ? QString(expected).replace("%1", root.path()).replace("%2", projects)
                                                  : expected;
    QCOMPARE(NamedConfiguration::folder(given, projects), wanted);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestNamedConfiguration)
#include "tst_namedconfiguration.moc"
