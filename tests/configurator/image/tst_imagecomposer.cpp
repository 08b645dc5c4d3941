/*
 * Checks that composing a configuration folder either replaces both images in its bin folder or
 * leaves them as they were. The tests write XML files through ConfigurationFixture, call
 * ImageComposer::composeConfiguration and read bank1.bin and bank2.bin back from disk. Qt Test
 * calls init before each test function and data row, so each starts in an empty folder. Two tests
 * also drive USavebincc directly, where Save_Bin needs a successful Create_Bin before it.
 */
#include "ConfigurationFixture.h"
#include "ImageComposer.h"
#include "USavebincc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

class TestImageComposer : public QObject {
    Q_OBJECT
private slots:
    void init();

    void writesBothFilesAndCreatesTheBinFolder();
    void failedCompositionLeavesPreviousFiles_data();
    void failedCompositionLeavesPreviousFiles();
    void failedCompositionWritesNoNewFiles();
    void fewerRowsGiveAShorterBank2();
    void missingFolderIsAnError();
    void binFolderThatCannotBeCreated();
    void bank2FailurePutsBank1Back_data();
    void bank2FailurePutsBank1Back();
    void saveWithoutCompositionIsRefused();

private:
    // Reads the file anew on each call, so a test that needs the earlier content has to keep a
    // copy before it composes again.
    QByteArray bank1() const { return m_config->readFile(m_config->binPath("bank1.bin")); }
    QByteArray bank2() const { return m_config->readFile(m_config->binPath("bank2.bin")); }
    void composeGoodImage();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConfigurationFixture> m_config;
};

// Assigning a new QTemporaryDir deletes the previous one with its files. The configuration goes
// into a subfolder, which leaves room for missingFolderIsAnError to name a sibling that does not
// exist, and the space in its name runs through the paths of the tests.
void TestImageComposer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString folder = m_dir->filePath("Plant A");
    QVERIFY(QDir().mkpath(folder));
    m_config = std::make_unique<ConfigurationFixture>(folder);
}

// Gives four records, three requests and one setting, hence a bank2.bin of 4 * 32 = 128 bytes. A
// failed QVERIFY in here returns only from this helper; the calling test runs on.
void TestImageComposer::composeGoodImage()
{
    m_config->writeParGen("CAN_Baud=7");
    m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 3));
    m_config->writeSettings({ConfigurationFixture::settingRow()});
    const ImageResult result = ImageComposer::composeConfiguration(m_config->folder());
    QVERIFY2(result.ok, qPrintable(result.error));
}

void TestImageComposer::writesBothFilesAndCreatesTheBinFolder()
{
    m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 2));
    m_config->writeSettings({ConfigurationFixture::settingRow()});
    // binPath with an empty name is the bin folder itself. It has to be absent at this point, or
    // the test would not show that composing creates it.
    QVERIFY(!QFileInfo::exists(m_config->binPath({})));

    const ImageResult result = ImageComposer::composeConfiguration(m_config->folder());

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.records, 3u);
    QCOMPARE(result.bank1Bytes, 2048);
    QCOMPARE(result.bank2Bytes, 96);
    QCOMPARE(result.bank1Path, m_config->binPath("bank1.bin"));
    QCOMPARE(bank1().size(), 2048);
    QCOMPARE(bank2().size(), 96);
    // The files hold what the composer built in memory from the same folder.
    USavebincc composer;
    composer.setFiles(m_config->filePath("ParGen.xml"), m_config->filePath("COB_Request.xml"),
                      m_config->filePath("COB_Setting.xml"));
    QVERIFY(composer.Create_Bin());
    QCOMPARE(bank1(), composer.bank1());
    QCOMPARE(bank2(), composer.bank2());
    // The checksum is the last four bytes of bank1: 0x7FC is 2044, and 2044 + 4 = 2048.
    QCOMPARE(result.checksum, qFromLittleEndian<quint32>(composer.bank1().constData() + 0x7FC));
    // Nothing but the two images lands in the folder.
    QCOMPARE(QDir(m_config->binPath({})).entryList(QDir::Files | QDir::Hidden),
             QStringList({"bank1.bin", "bank2.bin"}));
}

void TestImageComposer::failedCompositionLeavesPreviousFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    const QByteArray goodRow = ConfigurationFixture::requestRow().toUtf8();
    QTest::newRow("request row without cyclic time")
        << "COB_Request.xml"
        << "<COB_Request>" + goodRow + ConfigurationFixture::requestRow("-CycTime").toUtf8() +
               "</COB_Request>";
    QTest::newRow("setting row with a bad slave")
        << "COB_Setting.xml"
        << "<COB_Request>" + ConfigurationFixture::settingRow("ID_Modbus=one").toUtf8() + "</COB_Request>";
    QTest::newRow("broken parameters file") << "ParGen.xml" << QByteArray("<General_Parameter>");
    // A list saved under the parameters' name would otherwise give an image at all defaults.
    QTest::newRow("a COB list as the parameters file") << "ParGen.xml"
                                                       << "<COB_Request>" + goodRow + "</COB_Request>";
    // 1025 request rows are already one over the limit of 1024 records, whatever the settings file
    // adds.
    QTest::newRow("too many rows") << "COB_Request.xml"
                                   << "<COB_Request>" + goodRow.repeated(1025) + "</COB_Request>";
}

void TestImageComposer::failedCompositionLeavesPreviousFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    composeGoodImage();
    const QByteArray previousBank1 = bank1();
    const QByteArray previousBank2 = bank2();

    // Differs from the 7 of composeGoodImage, so a bank1.bin written in spite of the error would
    // not match the kept copy. It has to come before writeFile, which overwrites this ParGen.xml
    // in the rows that damage that file.
    m_config->writeParGen("CAN_Baud=2");
    m_config->writeFile(file, content);
    const ImageResult result = ImageComposer::composeConfiguration(m_config->folder());

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(file), qPrintable(result.error));
    QVERIFY2(result.error.contains("not changed"), qPrintable(result.error));
    QCOMPARE(bank1(), previousBank1);
    QCOMPARE(bank2(), previousBank2);
}

void TestImageComposer::failedCompositionWritesNoNewFiles()
{
    // G is no hexadecimal digit, so the COB cannot be read. No image exists beforehand, so here
    // the files must stay absent rather than unchanged.
    m_config->writeRequests({ConfigurationFixture::requestRow("COB=0x18G")});
    const ImageResult result = ImageComposer::composeConfiguration(m_config->folder());
    QVERIFY(!result.ok);
    QVERIFY(!QFileInfo::exists(m_config->binPath("bank1.bin")));
    QVERIFY(!QFileInfo::exists(m_config->binPath("bank2.bin")));
}

void TestImageComposer::fewerRowsGiveAShorterBank2()
{
    composeGoodImage();
    QCOMPARE(bank2().size(), 128);
    // One record of 32 bytes is left of four. A file overwritten in place without being cut would
    // keep its 128 bytes. The COB 0x42 is stored little-endian, as 42 00 00 00.
    m_config->writeRequests({ConfigurationFixture::requestRow("COB=0x42")});
    m_config->removeFile("COB_Setting.xml");
    QVERIFY(ImageComposer::composeConfiguration(m_config->folder()).ok);
    QCOMPARE(bank2().size(), 32);
    QCOMPARE(bank2().left(4).toHex(), QByteArray("42000000"));
    QCOMPARE(qFromLittleEndian<quint32>(bank1().constData() + 0x024), 1u);
}

void TestImageComposer::missingFolderIsAnError()
{
    const QString missing = m_dir->filePath("Gone");
    const ImageResult result = ImageComposer::composeConfiguration(missing);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains("Gone"), qPrintable(result.error));
    // Creating the bin folder together with its parents would bring the missing folder into being,
    // so its absence is checked after the error.
    QVERIFY(!QFileInfo::exists(missing));
}

void TestImageComposer::binFolderThatCannotBeCreated()
{
    m_config->writeFile("bin", "a file where the folder belongs");
    const ImageResult result = ImageComposer::composeConfiguration(m_config->folder());
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains("bin"), qPrintable(result.error));
}

void TestImageComposer::bank2FailurePutsBank1Back_data()
{
    QTest::addColumn<bool>("hadImage");
    QTest::newRow("previous image") << true;
    QTest::newRow("no previous image") << false;
}

void TestImageComposer::bank2FailurePutsBank1Back()
{
    QFETCH(bool, hadImage);
    QByteArray previousBank1;
    if (hadImage) {
        composeGoodImage();
        previousBank1 = bank1();
        // mkpath cannot create a folder where a file of that name stands, so the old bank2.bin has
        // to go first.
        QVERIFY(QFile::remove(m_config->binPath("bank2.bin")));
    }
    // A folder in place of bank2.bin: the file cannot be replaced.
    QVERIFY(QDir().mkpath(m_config->binPath("bank2.bin")));
    // Makes the new bank1 differ from the one composed with CAN_Baud=7, so equal bytes below mean
    // that the old content is back.
    m_config->writeParGen("CAN_Baud=3");

    const ImageResult result = ImageComposer::composeConfiguration(m_config->folder());

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains("bank2.bin"), qPrintable(result.error));
    // bank1.bin must end as it began: the old bytes if there was an image, no file if there was
    // none.
    QCOMPARE(QFileInfo::exists(m_config->binPath("bank1.bin")), hadImage);
    if (hadImage)
        QCOMPARE(bank1(), previousBank1);
}

void TestImageComposer::saveWithoutCompositionIsRefused()
{
    USavebincc composer;
    QVERIFY(!composer.Save_Bin(m_config->binPath({})));
    QVERIFY(!composer.errorText().isEmpty());
    QVERIFY(!QFileInfo::exists(m_config->binPath("bank1.bin")));

    // Nor after a failed composition, which empties the buffers of an earlier good one.
    m_config->writeRequests({ConfigurationFixture::requestRow()});
    // Empty paths for the parameters and the settings are accepted; the one request row is enough
    // for an image.
    composer.setFiles({}, m_config->filePath("COB_Request.xml"), {});
    QVERIFY(composer.Create_Bin());
    m_config->writeRequests({ConfigurationFixture::requestRow("-COB")});
    QVERIFY(!composer.Create_Bin());
    QVERIFY(!composer.Save_Bin(m_config->binPath({})));
    QVERIFY(!QFileInfo::exists(m_config->binPath("bank1.bin")));
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestImageComposer)
#include "tst_imagecomposer.moc"
