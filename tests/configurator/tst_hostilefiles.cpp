// Every reader of the configurator deals with hostile files at once and as with an unreadable
// file: elements nested thousands deep, files far larger than any real one, and a FIFO or a
// device where a file belongs (which used to block the program for ever).

#include "BuiltinTexts.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "ConfiguratorState.h"
#include "ImageComposer.h"
#include "LanguageTable.h"
#include "ParGenData.h"
#include "ParGenFile.h"
#include "SettingsFile.h"
#include "TableCsv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A hang is the fault; a slow machine is not.
constexpr qint64 TimeBoundMs = 10000;

bool layHostileFile(const QString &path, const QString &hostility)
{
    if (hostility == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (hostility == "device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (hostility == "large") // sparse: takes no room on the disk
        return file.resize(17 * 1024 * 1024);
    const int depth = 60000;
    const QByteArray deep = "<Conf_Settings>" + QByteArray("<a>").repeated(depth) +
                            QByteArray("</a>").repeated(depth) + "</Conf_Settings>";
    return file.write(deep) == deep.size();
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void readerCopes_data();
    void readerCopes();
};

void TestHostileFiles::readerCopes_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("hostility");
    for (const char *reader :
         {"settings", "ParGen.xml", "COB_Request.xml", "compose", "language", "import.csv"}) {
        for (const char *hostility : {"deep", "large", "fifo", "device"}) {
            if (QByteArray(reader) == "language" && QByteArray(hostility) == "deep")
                continue; // a language file is no XML
            QTest::addRow("%s, %s", reader, hostility) << reader << hostility;
        }
    }
}

void TestHostileFiles::readerCopes()
{
    QFETCH(QString, reader);
    QFETCH(QString, hostility);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("LANGUAGE")));
    const QString file = reader == "settings"   ? dir.filePath("Gatewright.xml")
                         : reader == "compose"  ? dir.filePath("COB_Setting.xml")
                         : reader == "language" ? dir.filePath("LANGUAGE/Hostile.lng")
                                                : dir.filePath(reader);
    QVERIFY(layHostileFile(file, hostility));

    QElapsedTimer clock;
    clock.start();
    if (reader == "settings") {
        ConfiguratorState state;
        state.setExeFolder(dir.path());
        SettingsFile::Read_Setting(state);
        QCOMPARE(state.Language_Name, QString("English"));
        QCOMPARE(state.Device_IP, QString("192.168.2.205"));
    } else if (reader == "ParGen.xml") {
        const ParGenFile::ReadResult result = ParGenFile::read(file);
        QVERIFY2(result.error.contains("ParGen.xml"), qPrintable(result.error));
        QVERIFY(result.data == ParGenData());
    } else if (reader == "COB_Request.xml") {
        const CobListFile::ReadResult result = CobListFile::read(file, CobRequestTable::format());
        QVERIFY2(result.error.contains("COB_Request.xml"), qPrintable(result.error));
        QVERIFY(result.rows.isEmpty());
    } else if (reader == "compose") {
        const ImageResult result = ImageComposer::composeConfiguration(dir.path());
        QVERIFY2(!result.ok && result.error.contains("COB_Setting.xml"), qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(dir.filePath("bin")));
    } else if (reader == "import.csv") {
        LanguageTable english;
        english.Fill_Default_Language();
        const TableCsv::Import result = TableCsv(TableCsv::Table::Request).importFile(file, 500, english);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.rows.isEmpty());
    } else {
        LanguageTable table;
        QString name = QStringLiteral("Hostile");
        table.Load_Language(dir.filePath("LANGUAGE"), name);
        LanguageTable english;
        english.Fill_Default_Language();
        for (int index = 0; index < LanguageTable::Lang_Size; ++index)
            QCOMPARE(table.text(index), english.text(index));
    }
    QVERIFY2(clock.elapsed() < TimeBoundMs, qPrintable(QString::number(clock.elapsed())));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
