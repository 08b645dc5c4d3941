/*
 * Runs tables of command-line texts through WindowsCommandLine::split() and compares the word
 * lists in full, order and count included. The rows fix one reading of the text: blanks and
 * control characters separate words, a quote switches that separating off and on, and a backslash
 * has no special meaning. arguments() is then held to the same reading, minus the first word.
 */
#include "WindowsCommandLine.h"

#include <QtTest>

class TestWindowsCommandLine : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void argumentsLeaveOutTheProgram();
    void configuratorCommandLineGivesSevenArguments();
};

void TestWindowsCommandLine::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("only blanks") << QStringLiteral("  \t ") << QStringList();
    QTest::newRow("plain words") << QStringLiteral("FW NO PW") << QStringList{"FW", "NO", "PW"};
    QTest::newRow("runs of separators") << QStringLiteral("  a \t\r\n b  ") << QStringList{"a", "b"};
    // The control characters are joined in as QChar, since a hex escape written directly before b
    // or c would take that letter as a further digit.
    QTest::newRow("control characters separate")
        << QString(QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(31) + QStringLiteral("c"))
        << QStringList{"a", "b", "c"};
    QTest::newRow("quoted blanks stay")
        << QStringLiteral("\"C:\\My Files\\sim.sim\" x") << QStringList{"C:\\My Files\\sim.sim", "x"};
    // The last backslash stays in the word and the quote after it still closes the run. Under the
    // C runtime's rules that pair would be an escaped quote.
    QTest::newRow("quoted folder ending in backslash")
        << QStringLiteral("\"C:\\Gate wright\\PROJECTS\\p1\\bin\\\"")
        << QStringList{"C:\\Gate wright\\PROJECTS\\p1\\bin\\"};
    QTest::newRow("backslash before quote is ordinary")
        << QStringLiteral("\"a\\\" b") << QStringList{"a\\", "b"};
    // The word runs on past the closing quote: ab, the quoted c d and e make one word, with the
    // blank kept.
    QTest::newRow("quotes inside a word are dropped")
        << QStringLiteral("ab\"c d\"e f") << QStringList{"abc de", "f"};
    QTest::newRow("unterminated quote runs to the end")
        << QStringLiteral("a \"b c") << QStringList{"a", "b c"};
    // An empty pair yields no empty word, so it cannot hold a place in the argument list.
    QTest::newRow("empty pair at start is skipped") << QStringLiteral("a \"\" b") << QStringList{"a", "b"};
    QTest::newRow("empty pair before a word") << QStringLiteral("\"\"abc") << QStringList{"abc"};
    QTest::newRow("two empty pairs") << QStringLiteral("\"\"\"\" x") << QStringList{"x"};
    QTest::newRow("empty pair inside a word") << QStringLiteral("ab\"\"c") << QStringList{"abc"};
    QTest::newRow("pair then quoted run") << QStringLiteral("\"\"\"a b\"") << QStringList{"a b"};
    QTest::newRow("lone quote at the end") << QStringLiteral("a \"") << QStringList{"a"};
    QTest::newRow("tab inside quotes") << QStringLiteral("\"a\tb\"") << QStringList{"a\tb"};
    // The c stands behind the NUL and is dropped, although the QString holds the whole text.
    QTest::newRow("NUL ends the text")
        << QString(QStringLiteral("a b") + QChar(0) + QStringLiteral(" c")) << QStringList{"a", "b"};
    QTest::newRow("non-ASCII is ordinary")
        << QStringLiteral("Prüfung \"Ordner ä\\\"") << QStringList{"Prüfung", "Ordner ä\\"};
}

void TestWindowsCommandLine::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(WindowsCommandLine::split(text), expected);
}

void TestWindowsCommandLine::argumentsLeaveOutTheProgram()
{
    // The quoted program path counts as one word, blank and all, and what follows it comes back.
    QCOMPARE(WindowsCommandLine::arguments(QStringLiteral("\"C:\\Program Files\\SER_40723_Update.exe\" a b")),
             (QStringList{"a", "b"}));
    QCOMPARE(WindowsCommandLine::arguments(QStringLiteral("prog")), QStringList());
    QCOMPARE(WindowsCommandLine::arguments(QString()), QStringList());
}

void TestWindowsCommandLine::configuratorCommandLineGivesSevenArguments()
{
    // The command line the configurator builds: port, four words each followed by one blank, and
    // the two quoted paths, the second ending in a backslash.
    const QString text = QStringLiteral("\\\\.\\COM3 FW FR PW NO \"C:\\Gate wright\\MASTER\\sim40723.sim\" "
                                        "\"C:\\Gate wright\\PROJECTS\\My Plant\\bin\\\"");
    const QStringList expected{"\\\\.\\COM3",
                               "FW",
                               "FR",
                               "PW",
                               "NO",
                               "C:\\Gate wright\\MASTER\\sim40723.sim",
                               "C:\\Gate wright\\PROJECTS\\My Plant\\bin\\"};
    // A reader that took the last backslash as an escape would end the seventh word in a quote
    // character.
    QCOMPARE(WindowsCommandLine::split(text), expected);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestWindowsCommandLine)
#include "tst_windowscommandline.moc"
