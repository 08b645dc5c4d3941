/*
 * Compares the shipped language files with the built-in table and with each other, and checks the
 * header of each flag bitmap. The folder comes from an environment variable, is looked up once
 * before the first test and is then only read. One test loads English through LanguageTable as the
 * program would; others read the entries straight from the files, where a missing entry is not
 * hidden by a built-in text.
 */
#include "BuiltinTexts.h"
#include "LanguageFileReader.h"
#include "LanguageTable.h"

#include <QtTest>

// Checks the language files and flags the build lays out in LANGUAGE beside the program.
class TestShippedLanguages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void englishFileReproducesBuiltinTable();
    void englishFileDefinesEveryBuiltinText();
    void italianFileTranslatesEveryEnglishEntry();
    void italianFileKeepsEndBlanks();
    void filesStartWithUtf8Mark_data();
    void filesStartWithUtf8Mark();
    void flagBitmaps_data();
    void flagBitmaps();

private:
    QString shipped(const QString &name) const { return languageFolder.filePath(name); }
    static QMap<int, QString> entriesOf(const QString &path);

    // Set once in initTestCase() and used by all tests through shipped() or path().
    QDir languageFolder;
};

// Maps index to text for what the file itself defines. insert() replaces an earlier value, so the
// later of two lines with one index wins, just as in LanguageTable.
QMap<int, QString> TestShippedLanguages::entriesOf(const QString &path)
{
    QMap<int, QString> entries;
    for (const auto &entry : LanguageFileReader::readFile(path))
        entries.insert(entry.index, entry.text);
    return entries;
}

void TestShippedLanguages::initTestCase()
{
    // When a check in this function fails, Qt Test runs none of the tests, so they can rely on the
    // folder.
    const QString binFolder = qEnvironmentVariable("GW_BIN_DIR");
    QVERIFY2(!binFolder.isEmpty(), "GW_BIN_DIR is not set");
    languageFolder = QDir(binFolder).filePath(QStringLiteral("LANGUAGE"));
    QVERIFY2(languageFolder.exists(), qPrintable(languageFolder.path()));
}

void TestShippedLanguages::englishFileReproducesBuiltinTable()
{
    const QStringList builtin = BuiltinTexts::all();
    LanguageTable table;
    QString name = QStringLiteral("English");
    table.Load_Language(languageFolder.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    QCOMPARE(table.size(), builtin.size());
    // The message names the entry, which a plain comparison would not. The two texts go into one
    // arg() call so that a percent sign with a digit in the first is not taken for a placeholder
    // of the second.
    for (int i = 0; i < builtin.size(); ++i)
        QVERIFY2(table.text(i) == builtin.at(i),
                 qPrintable(QStringLiteral("entry %1: \"%2\" instead of \"%3\"")
                                .arg(i)
                                .arg(table.text(i), builtin.at(i))));
}

void TestShippedLanguages::englishFileDefinesEveryBuiltinText()
{
    // Loading alone cannot tell a text the file defines from one it leaves to the built-in table.
    const QStringList builtin = BuiltinTexts::all();
    const QMap<int, QString> english = entriesOf(shipped(QStringLiteral("English.lng")));
    for (int i = 0; i < builtin.size(); ++i) {
        // A single blank marks an index without a text, and the file may leave it out.
        if (builtin.at(i) != QStringLiteral(" "))
            QVERIFY2(english.contains(i), qPrintable(QStringLiteral("English.lng lacks entry %1").arg(i)));
    }
}

void TestShippedLanguages::italianFileTranslatesEveryEnglishEntry()
{
    const QMap<int, QString> english = entriesOf(shipped(QStringLiteral("English.lng")));
    const QMap<int, QString> italian = entriesOf(shipped(QStringLiteral("Italiano.lng")));
    // Without this, two empty files would pass as equal.
    QVERIFY(!english.isEmpty());
    // QMap returns its keys in ascending order, so the lists match exactly when both files define
    // the same indexes. An entry too many fails as well as one too few.
    QCOMPARE(italian.keys(), english.keys());
    for (auto it = italian.cbegin(); it != italian.cend(); ++it)
        QVERIFY2(!it.value().trimmed().isEmpty(),
                 qPrintable(QStringLiteral("entry %1 is empty").arg(it.key())));
}

void TestShippedLanguages::italianFileKeepsEndBlanks()
{
    // Texts that are joined to others carry the separating blanks; a translation must keep them.
    const QMap<int, QString> english = entriesOf(shipped(QStringLiteral("English.lng")));
    const QMap<int, QString> italian = entriesOf(shipped(QStringLiteral("Italiano.lng")));
    // A built-in text such as " / " at 306 needs its blank at both ends, or the parts joined
    // around it would touch.
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const QString translated = italian.value(it.key());
        const QString where = QStringLiteral("entry %1: \"%2\"").arg(it.key()).arg(translated);
        // Comparing the two answers works both ways: a blank that was lost fails, and so does one
        // that was added.
        QVERIFY2(translated.startsWith(QLatin1Char(' ')) == it.value().startsWith(QLatin1Char(' ')),
                 qPrintable(where));
        QVERIFY2(translated.endsWith(QLatin1Char(' ')) == it.value().endsWith(QLatin1Char(' ')),
                 qPrintable(where));
    }
}

void TestShippedLanguages::filesStartWithUtf8Mark_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << "English.lng";
    QTest::newRow("Italiano") << "Italiano.lng";
}

void TestShippedLanguages::filesStartWithUtf8Mark()
{
    QFETCH(QString, name);
    QFile file(shipped(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A file shorter than three bytes returns fewer and fails here too.
    QCOMPARE(file.read(3), QByteArray("\xEF\xBB\xBF"));
}

void TestShippedLanguages::flagBitmaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << "English.bmp";
    QTest::newRow("Italiano") << "Italiano.bmp";
    QTest::newRow("default") << "DefaultFlag.bmp";
}

void TestShippedLanguages::flagBitmaps()
{
    QFETCH(QString, name);
    QFile file(shipped(name));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    // Bitmap headers are stored in little endian, and these helpers read them correctly on any
    // machine. They do not check the offset, so the size has to be verified before the first call.
    const auto le32 = [&bytes](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    const auto le16 = [&bytes](int offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); };

    // 54 bytes are the file header of 14 and the info header of 40, which covers every offset read
    // below.
    QVERIFY(bytes.size() >= 54);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(le32(18), 48);          // width
    QCOMPARE(qAbs(le32(22)), 48);    // height, bottom-up or top-down
    // The cast gives both sides the same type, as QCOMPARE requires.
    QCOMPARE(le16(28), quint16(24)); // bits per pixel
    QCOMPARE(le32(30), 0);           // uncompressed
    // The field at 10 is where the pixels start. A row takes 48 * 3 = 144 bytes, already a
    // multiple of four, so there is no padding and the pixels need 6912 bytes.
    QVERIFY(bytes.size() >= le32(10) + 48 * 48 * 3);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"
