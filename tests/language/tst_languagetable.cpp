/*
 * Checks the table of interface texts, which starts with built-in English and is then overlaid by
 * the entries of a language file. Fill_Default_Language sets up all entries, Read_Language_File
 * replaces those a file defines, and Load_Language does both for a language name and falls back to
 * English when it finds no such file. The tests write small files into a temporary folder, load
 * them and look at single entries. The last ones follow the locale name, which is set by loading a
 * language and goes back to "en" with the built-in texts.
 */
#include "LanguageTable.h"

#include <QtTest>

class TestLanguageTable : public QObject {
    Q_OBJECT
private slots:
    void init();

    void builtinTexts_data();
    void builtinTexts();
    void readFile_laterLinesWinAndGapsStayEnglish();
    void readFile_encodings_data();
    void readFile_encodings();
    void readFile_missingFileChangesNothing();
    void loadLanguage_data();
    void loadLanguage();
    void loadLanguage_refillsOnSwitch();
    void locale_data();
    void locale();

private:
    void writeFile(const QString &relativePath, const QByteArray &bytes) const;
    QString languageFolder() const { return folder->filePath(QStringLiteral("LANGUAGE")); }

    // Replaced in init() for every test and every data row, so no file is left over from the one
    // before.
    std::unique_ptr<QTemporaryDir> folder;
};

namespace {
const QString kDegreeText = QStringLiteral("N\u00B0 Register");
// Kept apart from the content so that the encoding rows can test UTF-8 with and without it.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Returns the byte order mark followed by the text as UTF-16. Writing the two bytes of each unit
// by hand makes the result independent of the machine: the degree sign, 0x00B0, becomes B0 00 in
// little endian and 00 B0 in big endian.
QByteArray utf16(const QString &text, QSysInfo::Endian order)
{
    QByteArray bytes(order == QSysInfo::LittleEndian ? "\xFF\xFE" : "\xFE\xFF");
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        const char high = char(code >> 8);
        const char low = char(code & 0xFF);
        // Bytes are appended one at a time because many of them are zero, which would end a C
        // string.
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}
} // namespace

void TestLanguageTable::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // QFile does not create missing folders, so writeFile() needs this one to exist.
    QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("LANGUAGE")));
}

void TestLanguageTable::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    QFile file(folder->filePath(relativePath));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
    // A short write counts as a failure. The file is closed when the function returns, so the
    // table reads the complete content.
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestLanguageTable::builtinTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("first") << 0 << "Begin";
    // Blanks at the ends are part of these texts and have to survive exactly.
    QTest::newRow("trailing blank") << 9 << "None Configuration Opened ";
    QTest::newRow("blank before colon") << 11 << "Opened Configuration of the Converter : ";
    QTest::newRow("blanks both ends") << 306 << " / ";
    QTest::newRow("question mark only") << 318 << "?";
    QTest::newRow("caption with blanks") << 413 << " Modbus Master ";
    QTest::newRow("quotes inside")
        << 443 << "Select the type of Modbus Read Requests (\"On Request\" or \"Cyclic\")";
    QTest::newRow("degree sign") << 612 << kDegreeText;
    QTest::newRow("last listed") << 802 << "Error!!! Copy a valid row before Paste it";
    QTest::newRow("message box title") << 31 << "Error";
    // An index without a text of its own holds a single blank, not an empty string.
    QTest::newRow("gap in main block") << 99 << " ";
    QTest::newRow("gap after the check texts") << 869 << " ";
    QTest::newRow("last entry") << 899 << "bus error";
}

void TestLanguageTable::builtinTexts()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    LanguageTable table;
    table.Fill_Default_Language();
    QCOMPARE(table.size(), LanguageTable::Lang_Size);
    QCOMPARE(table.text(index), text);
    // Both ways of reading an entry must agree.
    QCOMPARE(table[index], text);
}

void TestLanguageTable::readFile_laterLinesWinAndGapsStayEnglish()
{
    // The second STR0 replaces the first. The blank STR13 line and the STR14 line with just a note
    // define nothing, so they erase neither the earlier "Opzioni" nor the built-in text. STR900
    // lies outside the table and must not make it grow.
    writeFile(QStringLiteral("LANGUAGE/Partial.lng"), "STR0 = First\n"
                                                      "STR0 = Second\n"
                                                      "STR13 = Opzioni\n"
                                                      "STR13 =    \n"
                                                      "STR14 = /#/ still to translate\n"
                                                      "STR900 = Outside\n");
    LanguageTable table;
    // The file is laid over whatever the table holds, so the English texts have to be there first.
    table.Fill_Default_Language();
    QVERIFY(table.Read_Language_File(folder->filePath(QStringLiteral("LANGUAGE/Partial.lng"))));

    QCOMPARE(table.size(), LanguageTable::Lang_Size);
    QCOMPARE(table.text(0), QStringLiteral("Second"));
    QCOMPARE(table.text(13), QStringLiteral("Opzioni"));
    QCOMPARE(table.text(14), QStringLiteral("Close Configurator"));
    // The file does not mention entries 1 and 500.
    QCOMPARE(table.text(1), QStringLiteral("Step 1"));
    QCOMPARE(table.text(500), QStringLiteral("COB Request"));
}

void TestLanguageTable::readFile_encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The degree sign and the pilcrow are outside ASCII, so a wrong guess of the encoding shows in
    // both entries. A pilcrow that is misread would no longer guard the blank after "Pagina".
    const QString content =
        QStringLiteral("STR512 = %1\r\nSTR305 = \u00B6Pagina \u00B6\r\n").arg(kDegreeText);
    QTest::newRow("utf-8 with mark") << kUtf8Bom + content.toUtf8();
    QTest::newRow("utf-8 without mark") << content.toUtf8();
    QTest::newRow("utf-16 little endian") << utf16(content, QSysInfo::LittleEndian);
    QTest::newRow("utf-16 big endian") << utf16(content, QSysInfo::BigEndian);
    // A \x escape swallows every hex digit that follows it. Here a blank, a P and a carriage
    // return end the escapes; a text starting with a letter from A to F would need a split
    // literal.
    QTest::newRow("windows-1252") << QByteArray("STR512 = N\xB0 Register\r\nSTR305 = \xB6Pagina \xB6\r\n");
}

void TestLanguageTable::readFile_encodings()
{
    QFETCH(QByteArray, bytes);
    writeFile(QStringLiteral("LANGUAGE/Encoded.lng"), bytes);
    LanguageTable table;
    table.Fill_Default_Language();
    QVERIFY(table.Read_Language_File(folder->filePath(QStringLiteral("LANGUAGE/Encoded.lng"))));
    QCOMPARE(table.text(512), kDegreeText);
    QCOMPARE(table.text(305), QStringLiteral("Pagina "));
}

void TestLanguageTable::readFile_missingFileChangesNothing()
{
    LanguageTable table;
    table.Fill_Default_Language();
    QVERIFY(!table.Read_Language_File(folder->filePath(QStringLiteral("LANGUAGE/Missing.lng"))));
    // A folder is no readable file either, and the call must report that in the same way.
    QVERIFY(!table.Read_Language_File(languageFolder()));
    QCOMPARE(table.size(), LanguageTable::Lang_Size);
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
}

void TestLanguageTable::loadLanguage_data()
{
    QTest::addColumn<QStringList>("files"); // pairs: path below the temporary folder, content
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("text0");
    QTest::addColumn<QString>("text1");

    const QString english = QStringLiteral("LANGUAGE/English.lng");
    const QString englishFile = QStringLiteral("STR0 = Start\nSTR1 = First step");
    const QString italian = QStringLiteral("LANGUAGE/Italiano.lng");

    // Entry 1 shows where gaps are filled from: it is the built-in "Step 1", not the "First step"
    // of the English file.
    QTest::newRow("chosen file only, English file not read")
        << QStringList{english, englishFile, italian, "STR0 = Inizio"} << "Italiano"
        << "Italiano"
        << "Inizio"
        << "Step 1";
    // Here the English file is read, and the name changes to the language really loaded.
    QTest::newRow("missing language falls back to English file")
        << QStringList{english, englishFile} << "Deutsch"
        << "English"
        << "Start"
        << "First step";
    QTest::newRow("no language files at all") << QStringList{} << "Deutsch"
                                              << "English"
                                              << "Begin"
                                              << "Step 1";
    // The file is found in spite of its case, while the name stays as it was asked for.
    QTest::newRow("file name differs in case")
        << QStringList{"LANGUAGE/italiano.LNG", "STR0 = Inizio"} << "Italiano"
        << "Italiano"
        << "Inizio"
        << "Step 1";
    // The file does exist one level above LANGUAGE, so "Outside" would show up if the name were
    // used as a path.
    QTest::newRow("name leading out of the folder")
        << QStringList{"Italiano.lng", "STR0 = Outside", english, englishFile} << "../Italiano"
        << "English"
        << "Start"
        << "First step";
    QTest::newRow("empty name") << QStringList{english, englishFile} << ""
                                << "English"
                                << "Start"
                                << "First step";
    // Writing the readme file creates a folder called Dutch.lng, which must not pass for a
    // language file.
    QTest::newRow("folder named like a language")
        << QStringList{"LANGUAGE/Dutch.lng/readme.txt", "x"} << "Dutch"
        << "English"
        << "Begin"
        << "Step 1";
}

void TestLanguageTable::loadLanguage()
{
    QFETCH(QStringList, files);
    QFETCH(QString, languageName);
    QFETCH(QString, expectedName);
    QFETCH(QString, text0);
    QFETCH(QString, text1);

    // Steps through the pairs of path and content; the bound i + 1 keeps a path without content
    // from reading past the end.
    for (int i = 0; i + 1 < files.size(); i += 2) {
        // The folder part is created first, for a bare file name as well, where it is just ".".
        QVERIFY(QDir(folder->path()).mkpath(QFileInfo(files.at(i)).path()));
        writeFile(files.at(i), files.at(i + 1).toUtf8());
    }
    LanguageTable table;
    // Load_Language changes the name it is given, so it needs a variable, and the comparison below
    // reads the result from that variable.
    table.Load_Language(languageFolder(), languageName);

    QCOMPARE(languageName, expectedName);
    QCOMPARE(table.size(), LanguageTable::Lang_Size);
    QCOMPARE(table.text(0), text0);
    QCOMPARE(table.text(1), text1);
}

void TestLanguageTable::loadLanguage_refillsOnSwitch()
{
    // The English file leaves out STR0 on purpose. Switching to it must bring back the built-in
    // "Begin" and not keep "Inizio" from the language loaded before.
    writeFile(QStringLiteral("LANGUAGE/Italiano.lng"), "STR0 = Inizio\nSTR13 = Opzioni\n");
    writeFile(QStringLiteral("LANGUAGE/English.lng"), "STR13 = Settings\n");
    LanguageTable table;
    QString name = QStringLiteral("Italiano");
    table.Load_Language(languageFolder(), name);
    QCOMPARE(table.text(0), QStringLiteral("Inizio"));

    name = QStringLiteral("English");
    table.Load_Language(languageFolder(), name);
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    QCOMPARE(table.text(13), QStringLiteral("Settings"));
}

void TestLanguageTable::locale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("line in the file") << "Deutsch" << QByteArray("LOCALE = de\nSTR0 = Anfang\n") << "de";
    // Blanks before the keyword and a note after the value are both cut off.
    QTest::newRow("with country and note")
        << "Portugues" << QByteArray("STR0 = x\r\n  LOCALE = pt_BR /#/ Brasil\r\n") << "pt_BR";
    // The sources are tried in order: the LOCALE line of the file, then a built-in table of
    // language names, then "en". For Italiano the table alone would give "it", as the next row
    // shows.
    QTest::newRow("the file's line wins over the built-in table")
        << "Italiano" << QByteArray("LOCALE = fr\n") << "fr";
    QTest::newRow("shipped language without the line") << "italiano" << QByteArray("STR0 = Inizio\n") << "it";
    QTest::newRow("unknown language without the line") << "Klingon" << QByteArray("STR0 = x\n") << "en";
    // The keyword has to start the line; inside the text of an entry it is ordinary text.
    QTest::newRow("a text entry is no locale line")
        << "Klingon" << QByteArray("STR0 = LOCALE = de\n") << "en";
    // One letter is no locale, so the line is treated as if it were not there.
    QTest::newRow("malformed line ignored") << "Klingon" << QByteArray("LOCALE = d\n") << "en";
    QTest::newRow("missing file") << "Nothing" << QByteArray() << "en";
}

void TestLanguageTable::locale()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    // Empty content stands for a file that does not exist, not for an empty file.
    if (!content.isEmpty())
        writeFile(QStringLiteral("LANGUAGE/") + language + QStringLiteral(".lng"), content);
    LanguageTable table;
    QString name = language;
    table.Load_Language(languageFolder(), name);
    QCOMPARE(table.localeName(), expected);
    // Back to the built-in texts: English again.
    table.Fill_Default_Language();
    QCOMPARE(table.localeName(), QString("en"));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestLanguageTable)
#include "tst_languagetable.moc"
