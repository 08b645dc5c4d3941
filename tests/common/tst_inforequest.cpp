/*
 * Checks which command lines InfoRequest::of takes as a request for help or version, and what
 * InfoRequest::text returns for each kind. The rows hold just the arguments after the program
 * name; the test puts a name in front and builds an argv like the one main() receives. The first
 * argument alone decides, and it must match exactly, including case.
 */
#include "InfoRequest.h"

#include <QtTest>

#include <vector>

class TestInfoRequest : public QObject {
    Q_OBJECT
private slots:
    void of_data();
    void of();
    void text();
};

void TestInfoRequest::of_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");

    QTest::newRow("no arguments") << QStringList{} << int(InfoRequest::None);
    QTest::newRow("--help") << QStringList{"--help"} << int(InfoRequest::Help);
    QTest::newRow("-h") << QStringList{"-h"} << int(InfoRequest::Help);
    QTest::newRow("--version") << QStringList{"--version"} << int(InfoRequest::Version);
    QTest::newRow("first one counts") << QStringList{"--version", "--help"} << int(InfoRequest::Version);
    // The updater's seven arguments are a port and words: --help among them is not a request.
    QTest::newRow("after a port") << QStringList{"/dev/ttyUSB0", "--help"} << int(InfoRequest::None);
    QTest::newRow("--service") << QStringList{"--service"} << int(InfoRequest::None);
    QTest::newRow("prefix only") << QStringList{"--help-me"} << int(InfoRequest::None);
    QTest::newRow("single dash version") << QStringList{"-version"} << int(InfoRequest::None);
    QTest::newRow("upper case") << QStringList{"--HELP"} << int(InfoRequest::None);
    // An empty argument is still an argument: argc is 2 here, but 1 in the row without arguments.
    QTest::newRow("empty") << QStringList{""} << int(InfoRequest::None);
}

void TestInfoRequest::of()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    // storage owns the bytes that argv points into, so it is filled completely first and must
    // outlive the call.
    std::vector<QByteArray> storage{QByteArrayLiteral("program")};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<const char *> argv;
    for (const QByteArray &argument : storage)
        argv.push_back(argument.constData());
    // As in main(), a null pointer follows the last argument and is not counted: two arguments
    // give argc 3 and four entries in argv.
    argv.push_back(nullptr);
    QCOMPARE(int(InfoRequest::of(int(storage.size()), argv.data())), kind);
}

void TestInfoRequest::text()
{
    QCOMPARE(InfoRequest::text(InfoRequest::Help, "P", "Usage: P\n"), QStringLiteral("Usage: P\n"));
    const QString version = InfoRequest::text(InfoRequest::Version, "P", "Usage: P\n");
    // The pattern is anchored at both ends and wants exactly two numbers: 1.2 before the line end
    // matches, 1.2.3 does not.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^P \\(Gatewright\\) \\d+\\.\\d+\\n$")).match(version).hasMatch(),
        qPrintable(version));
    QVERIFY(InfoRequest::text(InfoRequest::None, "P", "Usage: P\n").isEmpty());
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestInfoRequest)
#include "tst_inforequest.moc"
