/*
 * Checks the reader of language files at two levels: single lines of the form "STRn = text", and
 * whole texts that are split into such lines. A table of lines states for each one whether it
 * defines an entry and, if so, with which index and text. The remaining tests hand several lines
 * to parseText and look at the number, order and content of the entries it returns. They share no
 * state and need no reader object, so they can run in any order.
 */
#include "LanguageFileReader.h"

#include <QtTest>

class TestLanguageFileReader : public QObject {
    Q_OBJECT
private slots:
    void parseLine_data();
    void parseLine();
    void parseText_splitsEveryLineBreak();
    void parseText_keepsLineOrder();
    void overlongEntriesAreIgnored_data();
    void overlongEntriesAreIgnored();
};

namespace {
const QString kPilcrow = QStringLiteral("\u00B6");
const QString kDegree = QStringLiteral("\u00B0");

// The text is taken by value because replace() changes it in place. Line and expected text both
// pass through here, so a "|" cannot stand for itself in a row.
QString withPilcrows(QString text)
{
    return text.replace(QLatin1Char('|'), kPilcrow);
}
} // namespace

void TestLanguageFileReader::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("defines");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    // Lines are written with "|" standing for the pilcrow that guards blanks.
    QTest::newRow("text with note") << "STR17 = New Configuration /#/ step 1" << true << 17
                                    << "New Configuration";
    QTest::newRow("guarded trailing blank") << "STR305 = |Page |" << true << 305 << "Page ";
    // The character right before the equals sign is not read as part of the index, so "12=" gives
    // 1. For "STR5= Text" further down, the same rule leaves no digit and the line defines
    // nothing.
    QTest::newRow("no blank before equals reads one digit less") << "STR12=Text" << true << 1 << "Text";
    QTest::newRow("blank before equals") << "STR12 = Text" << true << 12 << "Text";
    QTest::newRow("first entry") << "STR0 = Zero" << true << 0 << "Zero";
    QTest::newRow("last entry") << "STR899 = Last" << true << 899 << "Last";
    // Rows that define nothing carry 0 and "" as fillers, which parseLine() does not compare.
    QTest::newRow("one past the table") << "STR900 = Beyond" << false << 0 << "";
    QTest::newRow("negative index") << "STR-1 = Before" << false << 0 << "";
    // This number does not fit a 32-bit int; the line must be dropped, not wrapped round to some
    // other index.
    QTest::newRow("overflowing index") << "STR99999999999 = Huge" << false << 0 << "";
    // Digits are read as decimal: taken as octal, 0012 would give 10.
    QTest::newRow("leading zeros") << "STR0012 = Twelve" << true << 12 << "Twelve";
    QTest::newRow("blanks around index") << "STR 42   = Padded" << true << 42 << "Padded";
    QTest::newRow("blank inside index") << "STR4 2 = Split" << false << 0 << "";
    QTest::newRow("letters in index") << "STR1x = Text" << false << 0 << "";
    QTest::newRow("hex index") << "STR$1F = Text" << false << 0 << "";
    QTest::newRow("one digit glued to equals") << "STR5= Text" << false << 0 << "";
    QTest::newRow("no index") << "STR = Text" << false << 0 << "";
    QTest::newRow("no equals") << "STR5 Text" << false << 0 << "";
    // Plain blanks count as no text at all, so the line defines nothing. The single pilcrow two
    // rows below does define an entry, one whose text is empty.
    QTest::newRow("blanks only after equals") << "STR5 =     " << false << 0 << "";
    QTest::newRow("tab only after equals") << "STR5 =\t" << false << 0 << "";
    QTest::newRow("single pilcrow gives empty text") << "STR5 = |" << true << 5 << "";
    QTest::newRow("guarded slash") << "STR306 = | / |" << true << 306 << " / ";
    QTest::newRow("guarded blanks with note")
        << "STR404 = | CAN | /#/ frame caption" << true << 404 << " CAN ";
    QTest::newRow("note mark at the end") << "STR5 = Text   /#/" << true << 5 << "Text";
    QTest::newRow("only a note keeps the entry") << "STR5 = /#/ to translate" << false << 0 << "";
    // The note goes first and leaves "|a ", a guard that is not closed. Its text then loses the
    // trailing blank, which gives "a" and not "a /#/ b".
    QTest::newRow("note cut before the guard is read") << "STR5 = |a /#/ b|" << true << 5 << "a";
    QTest::newRow("unclosed guard runs to the end") << "STR5 = |open   " << true << 5 << "open";
    QTest::newRow("guard inside text cuts it") << "STR5 = before|after" << true << 5 << "before";
    QTest::newRow("later equals belong to the text") << "STR5 = a = b" << true << 5 << "a = b";
    // The first equals sign splits the line, and the second one stays in the text.
    QTest::newRow("double equals") << "STR5 == Text" << true << 5 << "= Text";
    QTest::newRow("lower-case prefix") << "str5 = Lower" << false << 0 << "";
    QTest::newRow("mixed-case prefix") << "Str5 = Mixed" << false << 0 << "";
    QTest::newRow("blanks before prefix") << "    STR5 = Indented" << true << 5 << "Indented";
    QTest::newRow("tab and carriage return around line") << "\tSTR5 = Text\r" << true << 5 << "Text";
    QTest::newRow("comment line") << "; STR5 = Comment" << false << 0 << "";
    QTest::newRow("empty line") << "" << false << 0 << "";
    // The QString() around the sum gives the column its exact type, even where + yields a string
    // builder expression.
    QTest::newRow("degree sign kept") << QString(QStringLiteral("STR506 = N") + kDegree) << true << 506
                                      << QString(QStringLiteral("N") + kDegree);
}

void TestLanguageFileReader::parseLine()
{
    QFETCH(QString, line);
    QFETCH(bool, defines);
    QFETCH(int, index);
    QFETCH(QString, text);

    const auto entry = LanguageFileReader::parseLine(withPilcrows(line));
    // QCOMPARE leaves the function on a mismatch, so the block below sees an entry only in rows
    // that expect one.
    QCOMPARE(entry.has_value(), defines);
    if (entry) {
        QCOMPARE(entry->index, index);
        QCOMPARE(entry->text, withPilcrows(text));
    }
}

void TestLanguageFileReader::parseText_splitsEveryLineBreak()
{
    // A lone CR, a lone LF and the pair CR LF each end a line. Index and letter rise together, so
    // the loop can derive both: i = 2 expects STR3 with "c".
    const QString text = QStringLiteral("STR1 = a\rSTR2 = b\nSTR3 = c\r\nSTR4 = d");
    const auto entries = LanguageFileReader::parseText(text);
    QCOMPARE(entries.size(), 4);
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).index, i + 1);
        QCOMPARE(entries.at(i).text, QString(QChar(u'a' + i)));
    }
}

void TestLanguageFileReader::parseText_keepsLineOrder()
{
    // The reader keeps both STR7 entries, at positions 0 and 2, and the comment line takes up no
    // position. A caller that stores the entries in this order therefore ends up with the later
    // one.
    const QString text = QStringLiteral("STR7 = first\n; note\nSTR3 = other\nSTR7 = second\n");
    const auto entries = LanguageFileReader::parseText(text);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).text, QStringLiteral("first"));
    QCOMPARE(entries.at(2).index, 7);
    QCOMPARE(entries.at(2).text, QStringLiteral("second"));
}

void TestLanguageFileReader::overlongEntriesAreIgnored_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("kept");
    // The bound itself is still allowed; one character more drops the entry.
    QTest::newRow("at the bound") << LanguageFileReader::kMaxTextLength << true;
    QTest::newRow("one past the bound") << LanguageFileReader::kMaxTextLength + 1 << false;
    QTest::newRow("a line near the file's bound") << 15 * 1024 * 1024 << false;
}

// A damaged file with one huge entry: that entry keeps the built-in text, the others are read.
void TestLanguageFileReader::overlongEntriesAreIgnored()
{
    QFETCH(int, length);
    QFETCH(bool, kept);
    const QString text = QStringLiteral("STR1 = before\nSTR2 = ") + QString(length, QChar(u'x')) +
                         QStringLiteral("\nSTR3 = after\n");
    const auto entries = LanguageFileReader::parseText(text);
    // The size is compared first because first() and last() need a list that is not empty. They
    // name the outer entries whether or not the long one lies between them.
    QCOMPARE(entries.size(), kept ? 3 : 2);
    QCOMPARE(entries.first().text, QStringLiteral("before"));
    QCOMPARE(entries.last().text, QStringLiteral("after"));
    if (kept)
        QCOMPARE(entries.at(1).text.size(), length);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestLanguageFileReader)
#include "tst_languagefilereader.moc"
