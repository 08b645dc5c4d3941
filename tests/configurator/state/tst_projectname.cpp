/*
 * Runs ProjectName::isUsable over a table of names, each with the expected verdict. The rows pair
 * refused names with close neighbours that must pass, so a rule that is made too strict fails as
 * surely as one made too loose.
 */
#include "ProjectName.h"

#include <QtTest>

class TestProjectName : public QObject {
    Q_OBJECT
private slots:
    void usable_data();
    void usable();
};

void TestProjectName::usable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");

    QTest::newRow("plain") << "Plant1" << true;
    QTest::newRow("blanks inside and leading") << "  Line 4 Conveyor" << true;
    QTest::newRow("leading dot") << ".config" << false;
    QTest::newRow("dot inside") << "v1.2" << true;
    QTest::newRow("non-ASCII letters") << QStringLiteral("Prüfstand Nº2") << true;
    QTest::newRow("symbols Windows allows") << "a+b=c (1) [x] {y} #%&'@!~,;^" << true;
    QTest::newRow("empty") << "" << false;
    // The loop makes one row for each of the nine characters. Going through a QByteArray leaves
    // out the literal's terminating zero, which a loop over the bare array would include. The row
    // name may be a temporary, since newRow copies it.
    for (const char c : QByteArray("\\/:*?\"<>|")) {
        const QString name = QStringLiteral("a%1b").arg(QLatin1Char(c));
        QTest::newRow(qPrintable(QStringLiteral("contains %1").arg(QLatin1Char(c)))) << name << false;
    }
    QTest::newRow("path upwards") << "../outside" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("newline") << "a\nb" << false;
    // 31 is the last control character before the blank (32), so this row holds the upper edge of
    // the refused range.
    QTest::newRow("character 31") << QString("a") + QChar(31) << false;
    QTest::newRow("trailing dot") << "name." << false;
    QTest::newRow("trailing blank") << "name " << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("CON") << "CON" << false;
    QTest::newRow("con lower case") << "con" << false;
    QTest::newRow("PRN with extension") << "PRN.txt" << false;
    QTest::newRow("AUX with two extensions") << "aux.tar.gz" << false;
    // The blank before the extension must not hide the device name: the part before the dot is
    // "NUL " and still counts as NUL.
    QTest::newRow("NUL blank before extension") << "NUL .x" << false;
    QTest::newRow("COM1") << "COM1" << false;
    QTest::newRow("com9.log") << "com9.log" << false;
    QTest::newRow("LPT5") << "Lpt5" << false;
    // Only the digits 1 to 9 make a device name: COM1 and com9.log are refused, while COM0, COM10
    // and a bare LPT pass.
    QTest::newRow("COM0 is a name") << "COM0" << true;
    QTest::newRow("COM10 is a name") << "COM10" << true;
    QTest::newRow("LPT is a name") << "LPT" << true;
    // The name is stored in the settings file: characters XML cannot hold would make the whole
    // file unreadable on the next start.
    QTest::newRow("U+FFFE") << QString("a") + QChar(0xFFFE) << false;
    QTest::newRow("U+FFFF") << QString("a") + QChar(0xFFFF) << false;
    QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD800) + "b" << false;
    QTest::newRow("lone low surrogate") << QString("a") + QChar(0xDC00) << false;
    // QString stores this character as a high and a low surrogate. The pair is valid together,
    // although either half alone is refused in the two rows above.
    QTest::newRow("character beyond the basic plane") << QString::fromUtf8("Plant \xF0\x9F\x8F\xAD") << true;
    QTest::newRow("device name as a prefix") << "CONFIG" << true;
    QTest::newRow("device name after a letter") << "XCON" << true;
    QTest::newRow("device name with suffix") << "NUL_2" << true;
}

void TestProjectName::usable()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(ProjectName::isUsable(name), usable);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestProjectName)
#include "tst_projectname.moc"
