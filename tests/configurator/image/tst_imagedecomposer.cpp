/*
 * Checks that ImageDecomposer turns the two images back into a configuration that composes to the
 * same bytes, and that it refuses or reports images where this is not possible.
 * ConfigurationGenerator writes random folders from a seed, and roundTrip takes such a folder
 * through compose, decompose, write and compose again. The refusal and approximation tests start
 * from the small image of goodImage, change a few bytes and repair the checksum before
 * decomposing. Folders live in a temporary directory that init replaces before each test function
 * and data row.
 */
#include "Bank1Layout.h"
#include "Bank2Layout.h"
#include "CobRequestTable.h"
#include "ConfigurationFiles.h"
#include "ConfigurationFixture.h"
#include "ImageDecomposer.h"
#include "ImageSource.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Random configurations as a person might have typed them: any notation the composer reads, the
// whole range of every field the editors accept, and now and then a value at its edge.
class ConfigurationGenerator {
public:
    // The seed fixes the sequence of random numbers. Adding, removing or reordering a draw
    // anywhere in the class changes the configuration that a known seed stands for.
    explicit ConfigurationGenerator(quint32 seed) : m_random(seed) {}

    void write(const ConfigurationFixture &config)
    {
        // In about one case in ten there is no ParGen.xml at all, and the folder must still
        // compose.
        if (chance(10))
            config.removeFile(QStringLiteral("ParGen.xml"));
        else
            config.writeParGen(parGen());
        config.writeRequests(rows(&ConfigurationGenerator::requestRow));
        config.writeSettings(rows(&ConfigurationGenerator::settingRow));
    }

    // Both tables at the editors' 500 rows.
    void writeFull(const ConfigurationFixture &config)
    {
        // 500 requests and 500 settings give 1000 records, which stays under the limit of 1024
        // that the images have.
        config.writeParGen(parGen());
        QStringList requests;
        QStringList settings;
        for (int i = 0; i < 500; ++i) {
            requests.append(requestRow());
            settings.append(settingRow());
        }
        config.writeRequests(requests);
        config.writeSettings(settings);
    }

private:
    // bounded(100) gives 0 to 99, so chance(15) is true for the 15 values 0 to 14, chance(0) never
    // and chance(100) always.
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    // Both ends are included. The upper bound of bounded is exclusive, hence the + 1, which would
    // wrap to 0 for 0xFFFFFFFF; that range takes a full 32-bit draw instead.
    quint32 upTo(quint32 most)
    {
        return most == 0xFFFFFFFFu ? m_random.generate() : m_random.bounded(most + 1);
    }

    // A value from 0 to most, often at an edge.
    quint32 value(quint32 most)
    {
        // Even draws would almost never meet the limits of a wide range. With this branch, 0 and
        // most each come up in about 7 of 100 calls.
        if (chance(15))
            return chance(50) ? 0 : most;
        return upTo(most);
    }

    // Spells the value in one of the notations the composer reads. 385 becomes 0x181, $181, 385
    // after two spaces, or plain 385; the plain form covers two of the five draws.
    QString number(quint32 v)
    {
        switch (m_random.bounded(5)) {
        case 0:
            return QStringLiteral("0x") + QString::number(v, 16);
        case 1:
            return QStringLiteral("$") + QString::number(v, 16).toUpper();
        case 2:
            return QStringLiteral("  ") + QString::number(v);
        default:
            return QString::number(v);
        }
    }

    // An extended identifier has 29 bits, up to 0x1FFFFFFF, and a standard one 11 bits, up to
    // 0x7FF. The caller has to write the matching type beside it.
    QString cob(bool extended) { return number(value(extended ? 0x1FFFFFFF : 0x7FF)); }

    QString parGen()
    {
        QStringList e;
        // The usual draw is an index from 0 to 9; one time in twenty the range reaches 14. The
        // same goes for the Modbus rate with 0 to 7 and 11. Such an index need not come back as
        // typed, because roundTrip compares images and not the first XML files.
        e << QStringLiteral("CAN_Baud=%1").arg(m_random.bounded(chance(5) ? 15 : 10))
          << QStringLiteral("ModbusM_Baudrate=%1").arg(m_random.bounded(chance(5) ? 12 : 8))
          << QStringLiteral("ModbusM_Parity=%1").arg(m_random.bounded(3))
          << QStringLiteral("ModbusM_Serial=%1").arg(m_random.bounded(2))
          << QStringLiteral("ModbusM_Time_Out=") + number(value(60000))
          << QStringLiteral("ModbusM_Delay_Cyclic=") + number(value(60000));
        // Drawn once and kept, because the range of CAN_COB_HB and the value of CAN_COB_Type_HB
        // have to agree.
        const bool heartbeat = chance(50);
        const bool extended = chance(50);
        // 1 to 8 bytes, the payload of a classic CAN frame. CAN_NB_HB is written from the same
        // count, so it matches the number of bytes in CAN_Data_HB unless one of the two elements
        // is removed below.
        const int count = 1 + int(m_random.bounded(8));
        QStringList data;
        for (int i = 0; i < count; ++i)
            data << QString::number(m_random.bounded(256), 16).rightJustified(2, u'0');
        e << QStringLiteral("CAN_EN_HB=%1").arg(heartbeat ? 1 : 0)
          << QStringLiteral("CAN_COB_HB=") + cob(extended)
          << QStringLiteral("CAN_COB_Type_HB=%1").arg(extended ? 1 : 0)
          << QStringLiteral("CAN_NB_HB=%1").arg(count) << QStringLiteral("CAN_Data_HB=") + data.join(u' ')
          << QStringLiteral("CAN_COB_Time=") + number(value(60000));
        // A missing element takes its default.
        if (chance(10))
            e.removeAt(qsizetype(m_random.bounded(qint32(e.size()))));
        return e.join(u';');
    }

    // Takes the row maker as a pointer to member, so requests and settings share the choice of
    // length. A list has 0 to 11 rows; it is empty in 15 of 100 cases by the first draw and now
    // and then by the second.
    QStringList rows(QString (ConfigurationGenerator::*row)())
    {
        QStringList list;
        const int count = chance(15) ? 0 : int(m_random.bounded(12));
        for (int i = 0; i < count; ++i)
            list.append((this->*row)());
        return list;
    }

    QString common(bool extended)
    {
        // The call of arg with three texts fills %3, %4 and %5 in one pass. A quantity of 1 is
        // favoured because a single write has a function code of its own, and a draw from 65536
        // values would hardly ever reach it.
        return QStringLiteral("COB=%1;CAN_Type=%2;ID_Modbus=%3;Address_Word=%4;Quantity=%5;Mnemonic=m%6")
            .arg(cob(extended))
            .arg(extended ? 1 : 0)
            .arg(number(value(255)), number(value(65535)), number(chance(30) ? 1 : value(65535)))
            .arg(m_random.bounded(1000));
    }

    QString requestRow()
    {
        // 50 is the one factor that is no power of ten, and the small y is a second spelling of Y.
        // Both have to survive the round trip.
        static const QStringList factors{"1", "10", "100", "1000", "10000", "100000", "50"};
        static const QStringList floats{"Y", "y", "N"};
        QString changes = common(chance(40)) +
                          QStringLiteral(";Type=%1;Float_To_Int=%2;Mol_Fact=%3;CycTime=%4;Max_Error=%5")
                              .arg(m_random.bounded(4))
                              .arg(floats.at(m_random.bounded(qint32(floats.size()))),
                                   factors.at(m_random.bounded(qint32(factors.size()))),
                                   number(value(3600000)), number(value(1000)));
        // A request without Max_Error still has to compose, unlike one without CycTime, which the
        // composer refuses.
        if (chance(10))
            changes += QStringLiteral(";-Max_Error");
        return ConfigurationFixture::requestRow(changes);
    }

    // Settings draw only types 0 and 1, where requests draw 0 to 3.
    QString settingRow()
    {
        return ConfigurationFixture::settingRow(common(chance(40)) +
                                                QStringLiteral(";Type=%1").arg(m_random.bounded(2)));
    }

    QRandomGenerator m_random;
};

// The non-const data() detaches the array, so an image that shares its bytes with this copy stays
// unchanged. The offset is not checked: offset + 4 must not exceed the size.
void setU32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Has to follow the last change to bank1, since a later one would make the stored sum stale. It
// needs an image of full length.
void fixChecksum(QByteArray &bank1)
{
    setU32(bank1, Bank1Layout::Checksum_Offset, Bank1Layout::checksum(bank1));
}

} // namespace

class TestImageDecomposer : public QObject {
    Q_OBJECT
private slots:
    void init();

    void composeOfDecomposeIsTheSameImage();
    void fullTablesRoundTrip();
    void writesTheEditorsUsualForm();
    void refusesImagesTheComposerCannotMake_data();
    void refusesImagesTheComposerCannotMake();
    void valuesWithoutListEntry_data();
    void valuesWithoutListEntry();
    void existingFilesAreKeptUnlessReplaced();
    void requestOfATypeOutsideTheListReadsBack();

private:
    ImageSource::Image goodImage();
    // Composes the folder, decomposes the image into a second folder and composes that one.
    void roundTrip(const QString &folder, const QString &context);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Numbers the copy folders. It is not reset by init and needs no reset, as the names only have
    // to be unique within one temporary directory.
    int m_folders = 0;
};

void TestImageDecomposer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The folder must exist and hold a configuration that composes. The context is put before the
// messages so that a failure names its seed. Failed checks return from this helper only, so a
// caller that goes on to further work has to ask QTest::currentTestFailed.
void TestImageDecomposer::roundTrip(const QString &folder, const QString &context)
{
    const ImageSource::Image image = ImageSource::compose(folder);
    QVERIFY2(image.ok(), qPrintable(context + image.error));
    const ImageDecomposer::Result result = ImageDecomposer::decompose(image.bank1, image.bank2);
    QVERIFY2(result.configuration, qPrintable(context + result.refusals.join(u'\n')));
    // An image made by the composer holds only values that have a list entry, so nothing may be
    // rounded to a neighbour. Warnings are not checked here, which lets the Type 7 image through.
    QVERIFY2(result.approximations.isEmpty(), qPrintable(context + result.approximations.join(u'\n')));

    const QString copy = m_dir->filePath(QStringLiteral("copy%1").arg(++m_folders));
    // The copy folder does not exist yet, so write has to create it. With false as the last
    // argument it would refuse to replace files, which cannot happen under a fresh name.
    const QString error = ConfigurationFiles::write(copy, *result.configuration, false);
    QVERIFY2(error.isEmpty(), qPrintable(context + error));
    const ImageSource::Image again = ImageSource::compose(copy);
    QVERIFY2(again.ok(), qPrintable(context + again.error));
    QVERIFY2(again.bank1 == image.bank1, qPrintable(context + "bank1 differs"));
    QVERIFY2(again.bank2 == image.bank2, qPrintable(context + "bank2 differs"));

    // Decomposing the copy gives the same files: the editors' form is a fixed point.
    const ImageDecomposer::Result second = ImageDecomposer::decompose(again.bank1, again.bank2);
    QVERIFY(second.configuration);
    QVERIFY2(second.configuration->parGen == result.configuration->parGen, qPrintable(context));
    QCOMPARE(second.configuration->requests, result.configuration->requests);
    QCOMPARE(second.configuration->settings, result.configuration->settings);
}

void TestImageDecomposer::composeOfDecomposeIsTheSameImage()
{
    // Seeded so that a failure can be replayed: GW_PROPERTY_SEED=n reruns one seed.
    const quint32 firstSeed = quint32(qEnvironmentVariableIntValue("GW_PROPERTY_SEED"));
    const int cases = firstSeed != 0 ? 1 : 150;
    for (int i = 0; i < cases; ++i) {
        const quint32 seed = firstSeed != 0 ? firstSeed : 15000u + quint32(i);
        const QString folder = m_dir->filePath(QStringLiteral("case%1").arg(seed));
        QVERIFY(QDir().mkpath(folder));
        const ConfigurationFixture config(folder);
        ConfigurationGenerator(seed).write(config);
        roundTrip(folder, QStringLiteral("seed %1: ").arg(seed));
        // Stops at the first failing seed. Without this the loop would go on, because the failed
        // check has only left roundTrip.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestImageDecomposer::fullTablesRoundTrip()
{
    const QString folder = m_dir->filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(folder));
    const ConfigurationFixture config(folder);
    ConfigurationGenerator(7).writeFull(config);
    roundTrip(folder, QStringLiteral("1000 rows: "));
}

void TestImageDecomposer::writesTheEditorsUsualForm()
{
    const QString folder = m_dir->filePath(QStringLiteral("usual"));
    QVERIFY(QDir().mkpath(folder));
    const ConfigurationFixture config(folder);
    // The odd notations come back in one form: $701 as 0x701, "a 5" as 0A 05 and 0x3E8 as 1000.
    config.writeParGen("CAN_Baud=7;CAN_EN_HB=1;CAN_COB_HB=$701;CAN_COB_Type_HB=1;CAN_NB_HB=2;CAN_Data_HB=a 5;"
                       "CAN_COB_Time=0x3E8");
    config.writeRequests(
        {ConfigurationFixture::requestRow("COB=385;Float_To_Int=y;Mol_Fact=100;Mnemonic=Temp")});
    config.writeSettings({ConfigurationFixture::settingRow("Type=0;Quantity=0x8")});
    const ImageSource::Image image = ImageSource::compose(folder);
    const ImageDecomposer::Result result = ImageDecomposer::decompose(image.bank1, image.bank2);
    // Must hold before the next line, which dereferences the configuration.
    QVERIFY(result.configuration);
    const DecomposedConfiguration &c = *result.configuration;
    QCOMPARE(c.parGen.CAN_COB_HB, QStringLiteral("0x701"));
    QCOMPARE(c.parGen.CAN_COB_Type_HB, 1);
    QCOMPARE(c.parGen.CAN_Data_HB, QStringLiteral("0A 05"));
    QCOMPARE(c.parGen.CAN_COB_Time, QStringLiteral("1000"));
    QCOMPARE(c.requests.size(), 1);
    // 385 returns as 0x181 and the small y as Y. The last entry is the mnemonic: Temp went in, but
    // it comes back empty.
    QCOMPARE(c.requests.at(0), QStringList({"0x181", "CAN 2.0A (11 bits)", "1", "0", "Holding Register", "2",
                                            "Y", "100", "1000", "3", ""}));
    QCOMPARE(c.settings.at(0),
             QStringList({"0x201", "CAN 2.0A (11 bits)", "1", "10", "Coil Status", "8", ""}));
    QCOMPARE(result.requestRecords, 1);
    QCOMPARE(result.settingRecords, 1);
}

// One request and one setting, so bank2 has 2 * 32 = 64 bytes with the write request in the second
// half. Only two heartbeat bytes are counted, which leaves the third free for the damage test. The
// result is returned unchecked; callers look at ok() themselves.
ImageSource::Image TestImageDecomposer::goodImage()
{
    const QString folder = m_dir->filePath(QStringLiteral("good"));
    QDir().mkpath(folder);
    const ConfigurationFixture config(folder);
    config.writeParGen("CAN_EN_HB=1;CAN_COB_HB=0x701;CAN_NB_HB=2;CAN_Data_HB=05 06");
    config.writeRequests({ConfigurationFixture::requestRow("Float_To_Int=Y;Mol_Fact=10")});
    config.writeSettings({ConfigurationFixture::settingRow()});
    return ImageSource::compose(folder);
}

// The damage number selects the case in the switch of the test. Offsets in the messages count from
// the start of the file, so byte 9 of record 2 appears as 32 + 9 = 41 = 0x029.
void TestImageDecomposer::refusesImagesTheComposerCannotMake_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("expected");
    // Offsets: bank2 record 1 starts at 0, record 2 (the setting) at 32.
    QTest::newRow("bank1 short") << 0 << "bank1.bin is 2047 bytes long instead of 2048";
    QTest::newRow("checksum") << 1 << "bank1.bin offset 0x7FC: checksum";
    QTest::newRow("reserved after parity") << 2 << "bank1.bin offset 0x014: reserved byte";
    QTest::newRow("reserved block") << 3 << "bank1.bin offset 0x400: reserved byte";
    QTest::newRow("CAN bit rate copies") << 4 << "bank1.bin offset 0x004: the second CAN bit rate";
    QTest::newRow("count too high") << 5 << "bank1.bin offset 0x024: counts 3 records but bank2.bin holds 2";
    QTest::newRow("more than 1024") << 6 << "bank1.bin offset 0x024: 2000 records, more than 1024";
    QTest::newRow("heartbeat byte past count") << 7 << "bank1.bin offset 0x03A: heartbeat data byte 3";
    QTest::newRow("bank2 partial record") << 8 << "bank2.bin is 65 bytes long";
    QTest::newRow("record reserved") << 9 << "bank2.bin offset 0x012: record 1: reserved byte";
    QTest::newRow("record reserved at 28") << 10 << "bank2.bin offset 0x03D: record 2: reserved byte";
    QTest::newRow("function 7") << 12 << "bank2.bin offset 0x029: record 2: unknown function code 7";
    QTest::newRow("float code") << 13
                                << "bank2.bin offset 0x01F: record 1: unknown float conversion code 0x86";
    QTest::newRow("write with cyclic time")
        << 14 << "bank2.bin offset 0x024: record 2: a write request with a cyclic";
    QTest::newRow("write with float")
        << 15 << "bank2.bin offset 0x03F: record 2: a write request with a float";
    QTest::newRow("single write, quantity 3")
        << 16 << "record 2: function code 6 does not go with a quantity of 3";
    QTest::newRow("read after write")
        << 17 << "bank2.bin offset 0x029: record 2: a read request after a write";
}

void TestImageDecomposer::refusesImagesTheComposerCannotMake()
{
    QFETCH(int, damage);
    QFETCH(QString, expected);
    const ImageSource::Image image = goodImage();
    QVERIFY(image.ok());
    QByteArray bank1 = image.bank1;
    QByteArray bank2 = image.bank2;
    QCOMPARE(bank2.size(), 64);
    // Set only for the row that tests the checksum itself. The other rows get a fresh sum, so that
    // a wrong one is not among the reasons for refusal.
    bool keepChecksum = false;
    switch (damage) {
    case 0:
        bank1.chop(1);
        break;
    case 1:
        bank1[0x100] = 1;
        keepChecksum = true;
        break;
    case 2:
        bank1[0x014] = 1;
        break;
    case 3:
        bank1[0x400] = char(0xFF);
        break;
    case 4:
        // Changes the second copy alone, so the two rates in the image no longer agree.
        setU32(bank1, Bank1Layout::CAN_Bit_Rate_2_Offset, 125000);
        break;
    case 5:
        setU32(bank1, Bank1Layout::COB_Count_Offset, 3);
        break;
    case 6:
        setU32(bank1, Bank1Layout::COB_Count_Offset, 2000);
        break;
    case 7:
        // The third data byte, at 0x03A, while the image counts two. Bytes past the count have to
        // be zero.
        bank1[Bank1Layout::CAN_Data_HB_Offset + 2] = 7;
        break;
    case 8:
        // 65 bytes are two records of 32 and one byte over.
        bank2.append('\0');
        break;
    case 9:
        bank2[18] = 1;
        break;
    case 10:
        bank2[32 + 29] = 1;
        break;
    case 12:
        bank2[32 + 9] = 7;
        break;
    case 13:
        bank2[31] = char(0x86);
        break;
    case 14:
        // Bytes 4 to 7 of a record hold the cyclic time, which a write request must not have.
        setU32(bank2, 32 + 4, 100);
        break;
    case 15:
        bank2[32 + 31] = char(0x80);
        break;
    case 16:
        // Byte 12 is the low byte of the quantity, so this turns 1 into 3 while the function code
        // stays that of a single write.
        bank2[32 + 12] = 3;
        break;
    case 17:
        // Swaps the two records. Each is valid by itself, but all read requests have to stand
        // before the first write.
        bank2 = bank2.mid(32) + bank2.left(32);
        break;
    }
    // The shortened image is left out: the sum belongs at 2044 to 2047, and 2047 bytes end one
    // short of that.
    if (!keepChecksum && bank1.size() == Bank1Layout::Size)
        fixChecksum(bank1);
    const ImageDecomposer::Result result = ImageDecomposer::decompose(bank1, bank2);
    QVERIFY(!result.configuration);
    QVERIFY2(result.refusals.join(u'\n').contains(expected), qPrintable(result.refusals.join(u'\n')));
}

// The index is the list entry that the decomposer should choose. 125001 goes to its nearest rate,
// entry 5, and 2000000 lies above the list and goes to the last, entry 9. Parity 7 and interface 3
// end at 2 and 1, the highest indexes the generator draws for them.
void TestImageDecomposer::valuesWithoutListEntry_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("index");
    QTest::newRow("CAN bit rate") << 0 << 125001u << "CAN bit rate (bank1.bin offset 0x000) is 125001 bit/s"
                                  << 5;
    QTest::newRow("CAN bit rate above") << 0 << 2000000u << "(nearest entry 1000000 bit/s)" << 9;
    QTest::newRow("Modbus bit rate") << Bank1Layout::ModbusM_Bit_Rate_Offset << 19000u
                                     << "Modbus bit rate (bank1.bin offset 0x008) is 19000 bit/s" << 4;
    QTest::newRow("parity") << Bank1Layout::ModbusM_Parity_Offset << 7u
                            << "Modbus parity (bank1.bin offset 0x00C) is 7" << 2;
    QTest::newRow("interface") << Bank1Layout::ModbusM_Serial_Offset << 3u
                               << "Modbus interface (bank1.bin offset 0x048) is 3" << 1;
}

void TestImageDecomposer::valuesWithoutListEntry()
{
    QFETCH(int, offset);
    QFETCH(quint32, stored);
    QFETCH(QString, expected);
    QFETCH(int, index);
    const ImageSource::Image image = goodImage();
    QByteArray bank1 = image.bank1;
    setU32(bank1, offset, stored);
    // Offset 0 is the first of the two CAN rates. Both must change together, or the image is
    // refused for differing copies instead of being approximated.
    if (offset == 0)
        setU32(bank1, Bank1Layout::CAN_Bit_Rate_2_Offset, stored);
    fixChecksum(bank1);
    const ImageDecomposer::Result result = ImageDecomposer::decompose(bank1, image.bank2);
    QVERIFY(result.configuration);
    QVERIFY(!result.exact());
    // The changed CAN rate is stored twice but must be reported once.
    QCOMPARE(result.approximations.size(), 1);
    QVERIFY2(result.approximations.first().contains(expected), qPrintable(result.approximations.first()));
    const ParGenData &d = result.configuration->parGen;
    // Picks the parameter that belongs to the changed offset; the last branch stands for the
    // interface.
    const int written = offset == 0                                      ? d.CAN_Baud
                        : offset == Bank1Layout::ModbusM_Bit_Rate_Offset ? d.ModbusM_Baudrate
                        : offset == Bank1Layout::ModbusM_Parity_Offset   ? d.ModbusM_Parity
                                                                         : d.ModbusM_Serial;
    QCOMPARE(written, index);
}

void TestImageDecomposer::existingFilesAreKeptUnlessReplaced()
{
    const QString folder = m_dir->filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkpath(folder));
    const ConfigurationFixture config(folder);
    // The name differs from COB_Setting.xml in case only, and must still count as the existing
    // settings file.
    config.writeFile(QStringLiteral("cob_setting.XML"), "<COB_Request/>");
    const ImageSource::Image image = goodImage();
    const ImageDecomposer::Result result = ImageDecomposer::decompose(image.bank1, image.bank2);
    QVERIFY(result.configuration);

    const QString refused = ConfigurationFiles::write(folder, *result.configuration, false);
    QVERIFY2(refused.contains(QStringLiteral("cob_setting.XML already exists")), qPrintable(refused));
    // A refusal must come before anything is written; otherwise the folder would hold a mix of old
    // and new files.
    QVERIFY(!QFileInfo::exists(config.filePath(QStringLiteral("ParGen.xml"))));

    QCOMPARE(ConfigurationFiles::write(folder, *result.configuration, true), QString());
    // The existing file was replaced under its own name; no second one appears beside it.
    QVERIFY(!QFileInfo::exists(config.filePath(QStringLiteral("COB_Setting.xml"))));
    QVERIFY(config.readFile(config.filePath(QStringLiteral("cob_setting.XML"))).contains("0x201"));
    // write has made the bin folder too, although no image was saved here.
    QVERIFY(QFileInfo(config.filePath(QStringLiteral("bin"))).isDir());
    const ImageSource::Image again = ImageSource::compose(folder);
    QVERIFY(again.ok());
}

// Compose writes function code 0 for a request row whose Type is outside 0-3; such an image, read
// from a device, comes back as that row (an empty Type, as the editor shows it) with a warning, and
// composes to the same bytes again.
void TestImageDecomposer::requestOfATypeOutsideTheListReadsBack()
{
    const QString folder = m_dir->filePath(QStringLiteral("type7"));
    QDir().mkpath(folder);
    const ConfigurationFixture config(folder);
    // The second row has an ordinary type, so the single warning expected below belongs to record
    // 1 alone.
    config.writeRequests(
        {ConfigurationFixture::requestRow("Type=7"), ConfigurationFixture::requestRow("COB=0x182")});
    const ImageSource::Image image = ImageSource::compose(folder);
    QVERIFY2(image.ok(), qPrintable(image.error));
    // Record 1 starts at 0, so the offset within a record is also the offset in bank2.
    QCOMPARE(quint8(image.bank2.at(Bank2Layout::Function_Code_Offset)), quint8(0));

    const ImageDecomposer::Result result = ImageDecomposer::decompose(image.bank1, image.bank2);
    QVERIFY2(result.configuration, qPrintable(result.refusals.join(u'\n')));
    QCOMPARE(result.warnings.size(), 1);
    QVERIFY2(result.warnings.first().startsWith("record 1: a read request of function code 0"),
             qPrintable(result.warnings.first()));
    // CobRequestTable counts its columns one higher than the entries of a decomposed row, hence
    // the - 1.
    QCOMPARE(result.configuration->requests.at(0).at(CobRequestTable::Type - 1), QString());
    // The empty Type written to the copy has to give function code 0 again, or bank2 would differ.
    roundTrip(folder, QStringLiteral("Type 7: "));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestImageDecomposer)
#include "tst_imagedecomposer.moc"
