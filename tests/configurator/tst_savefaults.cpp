// Saves that fail must say so and leave the previous file as it was: every kind of file the
// configurator writes, on a full disk (a file-size limit in a child process) and in a read-only
// folder.

#include "ChildRun.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "ConfiguratorState.h"
#include "ImageComposer.h"
#include "LanguageTable.h"
#include "ParGenData.h"
#include "ParGenFile.h"
#include "SettingsFile.h"
#include "TableCsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Gives a marker instead of an empty array when the file cannot be opened, so that a file lost in
// a failed save cannot be mistaken for an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A short write counts as a failure too, as the later comparison relies on the whole content being
// there.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Brings the list writer's optional error into the form the other saves return: a text that is
// empty on success.
QString cellErrorText(const std::optional<CellError> &error)
{
    return error ? error->message : QString();
}

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
private slots:
    void failedSaveKeepsPreviousFiles_data();
    void failedSaveKeepsPreviousFiles();
};

void TestSaveFaults::failedSaveKeepsPreviousFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    // Six kinds of save with two faults each make 12 cases. The reasons are the system's own texts
    // for a write beyond the file-size limit and for a refused access, so the cause must reach the
    // user's message.
    for (const char *kind :
         {"settings", "ParGen.xml", "COB_Request.xml", "COB_Setting.xml", "image", "export.csv"}) {
        QTest::addRow("%s, full disk", kind) << kind << true << "File too large";
        QTest::addRow("%s, read-only folder", kind) << kind << false << "Permission denied";
    }
}

// Lays the old files, notes what the folder holds, runs the save in a child under one fault, and
// then compares both files and folder with the state before.
void TestSaveFaults::failedSaveKeepsPreviousFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Reachable by the user a root test drops to; only the folder itself refuses writes.
    QVERIFY(QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
    const QString folder = root.filePath("Plant");
    QVERIFY(QDir().mkpath(folder + "/bin"));

    // The files in place before the save, and the save itself.
    QStringList files;
    // Only defined here and run later in the child. Each branch returns the error text of its
    // save, so that one check below serves all kinds.
    std::function<QString()> save;
    if (kind == "settings") {
        files = {folder + "/Gatewright.xml"};
        save = [folder] {
            ConfiguratorState state;
            state.setExeFolder(folder);
            state.Project_Name = QStringLiteral("Boiler room");
            return SettingsFile::Save_Setting(state);
        };
    } else if (kind == "ParGen.xml") {
        files = {folder + "/ParGen.xml"};
        save = [file = files.first()] { return ParGenFile::write(file, ParGenData()); };
    } else if (kind == "COB_Request.xml") {
        files = {folder + "/COB_Request.xml"};
        save = [file = files.first()] {
            // An empty table is enough: the root element alone has to exceed the 16 bytes that the
            // full-disk case allows.
            return cellErrorText(CobListFile::write(file, CobRequestTable::format(), TableRows{}));
        };
    } else if (kind == "COB_Setting.xml") {
        files = {folder + "/COB_Setting.xml"};
        save = [file = files.first()] {
            return cellErrorText(CobListFile::write(file, CobSettingTable::format(), TableRows{}));
        };
    } else if (kind == "export.csv") {
        files = {folder + "/export.csv"};
        save = [file = files.first()] {
            LanguageTable english;
            english.Fill_Default_Language();
            const TableRows rows{{"0x181", "CAN 2.0A (11 bits)", "1", "0", "Coil Status", "8"}};
            return TableCsv(TableCsv::Table::Setting).exportFile(file, rows, english, u',');
        };
    } else {
        files = {folder + "/bin/bank1.bin", folder + "/bin/bank2.bin"};
        // There are no parameter or list files in the folder, but composing is expected to get as
        // far as writing the banks, where the fault awaits it.
        save = [folder] { return ImageComposer::composeConfiguration(folder).error; };
    }
    // The content includes the file's own path, so the two banks differ and an exchange of one for
    // the other would be noticed.
    for (const QString &file : files)
        QVERIFY(writeAll(file, "previous " + file.toUtf8()));
    // Hidden entries are listed too, as a temporary file may have a name that starts with a dot.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // For the image this is the project folder and not bin, which stays writable. The refusal
    // expected there concerns entries beside bin, such as a new folder meant to replace it.
    const QString writable = kind == "image" ? folder : QFileInfo(files.first()).path();
    if (!fullDisk)
        QVERIFY(QFile::setPermissions(writable, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadOther | QFileDevice::ExeOther));

    ChildRun::Limits limits;
    // 16 bytes make the child's write fail partway, like a disk that fills up; -1 sets no limit.
    // The old files are longer than that, but the parent wrote them without a limit.
    limits.fileSizeLimit = fullDisk ? 16 : -1;
    // Root may write in spite of the permission bits, so the read-only case would not fail unless
    // the child gave up those rights.
    limits.withoutRoot = !fullDisk;
    const QString error = ChildRun::run(save, limits);
    // Undone before the first check, because a failing QVERIFY leaves the function at once and the
    // temporary folder could not be removed while Plant refuses changes.
    QFile::setPermissions(writable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The message has to name the place as well as the cause; either one alone does not pass.
    QVERIFY2(error.contains(folder) && error.contains(reason), qPrintable(error));
    for (const QString &file : files)
        QCOMPARE(readAll(file), "previous " + file.toUtf8());
    // No temporary file or folder stays behind.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing above does not look into bin, so its content is counted separately: the two old
    // banks for the image, nothing for the other kinds.
    QCOMPARE(QDir(folder + "/bin").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             kind == "image" ? 2 : 0);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
