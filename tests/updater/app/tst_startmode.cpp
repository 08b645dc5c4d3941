/*
 * Checks which start mode follows from the program's arguments. Each row's list goes through the
 * command line parser, and the mode is derived from the parsed result, so both steps are tested
 * together. Modes are held as int, which serves as the column type.
 */
#include "StartMode.h"

#include <QtTest>

class TestStartMode : public QObject {
    Q_OBJECT
private slots:
    void fromArguments_data();
    void fromArguments();
};

void TestStartMode::fromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");

    const QString port = QStringLiteral("\\\\.\\COM3");
    // Builds a full command line of seven arguments: port, four words, firmware file and image
    // folder. The rows vary only the words.
    const auto line = [&port](const char *w1, const char *w2, const char *w3, const char *w4) {
        return QStringList{port, w1, w2, w3, w4, "C:\\G\\MASTER\\sim40723.sim", "C:\\G\\PROJECTS\\A\\bin\\"};
    };
    QTest::newRow("no arguments") << QStringList{} << int(StartMode::Service);
    QTest::newRow("everything") << line("FW", "FR", "PW", "PR") << int(StartMode::Automatic);
    QTest::newRow("firmware only") << line("FW", "NO", "NO", "NO") << int(StartMode::Automatic);
    QTest::newRow("image only") << line("NO", "NO", "PW", "NO") << int(StartMode::Automatic);
    QTest::newRow("lower-case words") << line("no", "no", "pw", "no") << int(StartMode::Automatic);
    QTest::newRow("all NO") << line("NO", "NO", "NO", "NO") << int(StartMode::NothingRequested);
    // Only FW or PW makes a run; a read-back has nothing to check without its write.
    QTest::newRow("read-backs alone ask for nothing")
        << line("NO", "FR", "NO", "PR") << int(StartMode::NothingRequested);
    // Each word counts only in its own position: here PW stands where FW belongs and FR where PW
    // belongs, so no write is asked for.
    QTest::newRow("words in the wrong places")
        << line("PW", "FW", "FR", "PR") << int(StartMode::NothingRequested);
    QTest::newRow("port only") << QStringList{port} << int(StartMode::NothingRequested);
    // A list holding one empty string is not an empty list, so it does not lead to service mode.
    QTest::newRow("one empty argument") << QStringList{QString()} << int(StartMode::NothingRequested);
}

void TestStartMode::fromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QCOMPARE(int(StartMode::of(UpdateCommandLine::fromArguments(arguments))), mode);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestStartMode)
#include "tst_startmode.moc"
