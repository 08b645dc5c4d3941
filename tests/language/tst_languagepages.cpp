/*
 * Checks how the language files of a folder are listed, sorted and shown in pages of six slots,
 * and how a flag picture is found for a language. Each test fills a fresh temporary folder, has
 * Create_Lang_List read it, and then asks for pages and slots. Pages and slots count from 1, and
 * next() and previous() move the current page that the slot functions refer to. The flag lookup is
 * static and works without a list.
 */
#include "LanguagePages.h"

#include <QtTest>

class TestLanguagePages : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one.
    void init();

    void offersOnlyWritableLanguageFiles();
    void sortsWithoutRegardToCase();
    void paging_data();
    void paging();
    void pagingStopsAtBothEnds();
    void slotsOfLastPage();
    void missingFolder_offersNothing();
    void flagFile_data();
    void flagFile();

private:
    // Empty permissions leave those the system gives a new file.
    void writeFile(const QString &name, QFileDevice::Permissions permissions = {}) const;
    void writeLanguages(int count) const;
    QString folderPath() const { return folder->path(); }

    // Holds the folder of the running test; replacing it deletes the previous folder with its
    // content.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestLanguagePages::init()
{
    // Without a new folder for each row, the "no flag at all" row of flagFile() would still find
    // the DefaultFlag.bmp of the rows before it.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

// A failing check returns from this helper, not from the calling test, but still marks that test
// as failed. The content is the same for every file because the tests look at names only.
void TestLanguagePages::writeFile(const QString &name, QFileDevice::Permissions permissions) const
{
    QFile file(folder->filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
    file.write("STR300 = Options\n");
    file.close();
    // Permissions come last because the file has to be opened for writing first.
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

void TestLanguagePages::writeLanguages(int count) const
{
    // Two digits with a leading zero keep the order by name equal to the order by number:
    // Language02 comes before Language10, while Language2 would come after it.
    for (int index = 0; index < count; ++index)
        writeFile(QStringLiteral("Language%1.lng").arg(index, 2, 10, QLatin1Char('0')));
}

void TestLanguagePages::offersOnlyWritableLanguageFiles()
{
    writeFile(QStringLiteral("English.lng"));
    // The extension counts in either case, and the listed name keeps its spelling.
    writeFile(QStringLiteral("Italiano.LNG"));
    writeFile(QStringLiteral(".Hidden.lng"));
    // Only the group may write: still a writable file.
    writeFile(QStringLiteral("Shared.lng"), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ReadOther);
    // No write bit at all: read-only, even for a user who could write it anyway.
    writeFile(QStringLiteral("Locked.lng"),
              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Three names that miss the pattern: another extension, ".lng" not at the end, and no dot at
    // all.
    writeFile(QStringLiteral("notes.txt"));
    writeFile(QStringLiteral("Deutsch.lng.bak"));
    writeFile(QStringLiteral("lng"));
    // A folder must not be offered even though its name fits.
    QVERIFY(QDir(folderPath()).mkdir(QStringLiteral("Folder.lng")));
    // QFile::link makes a shortcut file on Windows, not a link; symbolic links need rights there.
#ifndef Q_OS_WIN
    QVERIFY(QFile::link(folder->filePath(QStringLiteral("English.lng")),
                        folder->filePath(QStringLiteral("Link.lng"))));
#endif

    LanguagePages pages;
    pages.Create_Lang_List(folderPath());
    // ".Hidden.lng" leads because a dot sorts before letters.
    const QStringList expected{QStringLiteral(".Hidden.lng"), QStringLiteral("English.lng"),
                               QStringLiteral("Italiano.LNG"), QStringLiteral("Shared.lng")};
    QCOMPARE(pages.SL_Languages(), expected);
    // The extension is cut from the language name in upper case too.
    QCOMPARE(pages.languageOfSlot(3), QStringLiteral("Italiano"));
}

void TestLanguagePages::sortsWithoutRegardToCase()
{
    for (const char *name : {"espanol.lng", "Deutsch.lng", "english.lng", "Italiano.lng", "ENGLISH2.lng"})
        writeFile(QString::fromLatin1(name));
    LanguagePages pages;
    pages.Create_Lang_List(folderPath());
    // A case-sensitive order would put Deutsch, ENGLISH2 and Italiano before the two lower-case
    // names. "english.lng" comes before "ENGLISH2.lng" because a dot sorts before the digit 2.
    const QStringList expected{QStringLiteral("Deutsch.lng"), QStringLiteral("english.lng"),
                               QStringLiteral("ENGLISH2.lng"), QStringLiteral("espanol.lng"),
                               QStringLiteral("Italiano.lng")};
    QCOMPARE(pages.SL_Languages(), expected);
}

void TestLanguagePages::paging_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("slotsOnFirstPage");

    // Pages are the files divided by six, rounded up: 6 files give 1 page, 7 give 2 and 13 give 3.
    // With no files there are 0 pages.
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one") << 1 << 1 << 1;
    QTest::newRow("one page full") << 6 << 1 << 6;
    QTest::newRow("one over") << 7 << 2 << 6;
    QTest::newRow("two pages full") << 12 << 2 << 6;
    QTest::newRow("three pages") << 13 << 3 << 6;
}

void TestLanguagePages::paging()
{
    QFETCH(int, files);
    QFETCH(int, pages);
    QFETCH(int, slotsOnFirstPage);
    writeLanguages(files);
    LanguagePages list;
    list.Create_Lang_List(folderPath());
    QCOMPARE(list.count(), files);
    QCOMPARE(list.pages(), pages);
    // Holds for the row without files too: the current page is 1 even when there are 0 pages.
    QCOMPARE(list.Show_Page(), 1);
    QCOMPARE(list.shownSlots(), slotsOnFirstPage);
}

void TestLanguagePages::pagingStopsAtBothEnds()
{
    writeLanguages(13);
    LanguagePages pages;
    pages.Create_Lang_List(folderPath());
    // A step past either end returns false and leaves the page as it was.
    QVERIFY(!pages.previous());
    QCOMPARE(pages.Show_Page(), 1);
    QVERIFY(pages.next());
    QVERIFY(pages.next());
    QVERIFY(!pages.next());
    QCOMPARE(pages.Show_Page(), 3);
    QVERIFY(pages.previous());
    QCOMPARE(pages.Show_Page(), 2);

    // A new list starts on the first page again.
    pages.Create_Lang_List(folderPath());
    QCOMPARE(pages.Show_Page(), 1);

    // Without languages there is no page to go to.
    LanguagePages empty;
    empty.Create_Lang_List(folder->filePath(QStringLiteral("none")));
    QVERIFY(!empty.next());
    QCOMPARE(empty.Show_Page(), 1);
}

void TestLanguagePages::slotsOfLastPage()
{
    // Eight files give Language00 to Language07, six on the first page and two on the second.
    writeLanguages(8);
    LanguagePages pages;
    pages.Create_Lang_List(folderPath());
    QCOMPARE(pages.languageOfSlot(6), QStringLiteral("Language05"));
    QVERIFY(pages.next());
    QCOMPARE(pages.shownSlots(), 2);
    // Slot s on page p is entry (p - 1) * 6 + s - 1 of the list, so slot 1 on page 2 is entry 6.
    QCOMPARE(pages.fileOfSlot(1), QStringLiteral("Language06.lng"));
    QCOMPARE(pages.languageOfSlot(2), QStringLiteral("Language07"));
    // Slot 3 would be entry 8, past the end of the list. Slot 0 would be entry 5, which exists but
    // belongs to the first page; both must give an empty name.
    QCOMPARE(pages.fileOfSlot(3), QString());
    QCOMPARE(pages.fileOfSlot(0), QString());
}

void TestLanguagePages::missingFolder_offersNothing()
{
    LanguagePages pages;
    pages.Create_Lang_List(folder->filePath(QStringLiteral("missing")));
    QCOMPARE(pages.count(), 0);
    // QDir takes an empty path for the current directory, so this case needs its own check.
    pages.Create_Lang_List(QString());
    QCOMPARE(pages.count(), 0);
    QCOMPARE(pages.shownSlots(), 0);
}

void TestLanguagePages::flagFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("flag");

    const QStringList both{QStringLiteral("Italiano.bmp"), QStringLiteral("DefaultFlag.bmp")};
    QTest::newRow("own flag") << both << "Italiano"
                              << "Italiano.bmp";
    QTest::newRow("default flag") << both << "Deutsch"
                                  << "DefaultFlag.bmp";
    // The lookup ignores case, and the result carries the name as it is on disk.
    QTest::newRow("own flag, other case") << both << "italiano"
                                          << "Italiano.bmp";
    QTest::newRow("default flag, other case") << QStringList{QStringLiteral("defaultflag.BMP")} << "Deutsch"
                                              << "defaultflag.BMP";
    QTest::newRow("no flag at all") << QStringList{QStringLiteral("Italiano.png")} << "Italiano"
                                    << "";
    // The name is not shortened to "Italiano", whose flag is present; the default flag is used
    // instead.
    QTest::newRow("name leaving the folder") << both << "../Italiano"
                                             << "DefaultFlag.bmp";
}

void TestLanguagePages::flagFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, language);
    QFETCH(QString, flag);
    for (const QString &file : files)
        writeFile(file);
    const QString found = LanguagePages::flagFile(folderPath(), language);
    // The names alone are compared since the temporary folder has another path in each run.
    QCOMPARE(found.isEmpty() ? QString() : QFileInfo(found).fileName(), flag);
    // The flag has to lie directly in the given folder, not above or below it.
    if (!found.isEmpty())
        QCOMPARE(QFileInfo(found).absolutePath(), QFileInfo(folderPath()).absoluteFilePath());
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestLanguagePages)
#include "tst_languagepages.moc"
