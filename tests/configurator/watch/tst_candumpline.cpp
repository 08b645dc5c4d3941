/*
 * Checks that text lines of a CAN log turn into frames and back, and that damaged lines are
 * refused with a readable reason. Most tests feed a string to CandumpLine::parse with one of the
 * two language tables, or write a log into a temporary folder and read it back through
 * CandumpReader or LogWatch. The functions ending in _data fill a table, and QtTest runs the
 * function of the same name once for each row, fetching the columns by their names. The two
 * language tables are filled in the constructor and shared by the tests, which hand them on as the
 * source of the texts.
 */
#include "CandumpLine.h"
#include "CandumpReader.h"
#include "CandumpWriter.h"
#include "ChildRun.h"
#include "LanguageTable.h"
#include "LiveWatch.h"
#include "LogWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QtTest>

class TestCandumpLine : public QObject {
    Q_OBJECT
public:
    TestCandumpLine()
    {
        m_english.Fill_Default_Language();
        // The Italian table starts from the same defaults as the English one, and the shipped file
        // is read into it afterwards. Keep this order, as the defaults would otherwise be filled
        // in after the translations.
        m_italian.Fill_Default_Language();
        m_italian.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng"));
    }

private slots:
    void roundTrip_data();
    void roundTrip();
    void damagedLine_data();
    void damagedLine();
    void reasonInBothLanguages_data();
    void reasonInBothLanguages();
    void fileAndBusReasonsInItalian();
    void logKeepsReadingAfterDamagedLines();
    void recordingOnAFullDisk();
    void directionFlag_data();
    void directionFlag();
    void recordThroughLinkRefused();
    void linesAcrossReadBlocks();

private:
    LanguageTable m_english;
    LanguageTable m_italian;
};

namespace {

// The format is set explicitly because the identifier alone does not settle it: 0x183 fits in 11
// bits but may also be sent as a 29-bit identifier.
QCanBusFrame dataFrame(quint32 id, bool extended, const QByteArray &payload)
{
    QCanBusFrame frame(id, payload);
    frame.setExtendedFrameFormat(extended);
    return frame;
}

} // namespace

// Each line is read into the frame the columns describe, and written back character for character.
void TestCandumpLine::roundTrip_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QByteArray>("payload");
    // Whole microseconds since the epoch, seconds and fraction in one number: 1700000000.123456
    // becomes 1700000000123456.
    QTest::addColumn<qint64>("microseconds");

    const int data = QCanBusFrame::DataFrame;
    const int remote = QCanBusFrame::RemoteRequestFrame;
    QTest::newRow("standard, 8 bytes")
        << "(1700000000.123456) can0 181#1122334455667788" << data << 0x181u << false
        << QByteArray::fromHex("1122334455667788") << Q_INT64_C(1700000000123456);
    // The seconds keep their leading zeros when written back, ten digits in all. The value is 1 *
    // 1000000 + 1 = 1000001 microseconds.
    QTest::newRow("standard, no data")
        << "(0000000001.000001) vcan0 7FF#" << data << 0x7FFu << false << QByteArray() << Q_INT64_C(1000001);
    QTest::newRow("standard, 1 byte, id 0") << "(1700000000.000000) can1 000#AB" << data << 0u << false
                                            << QByteArray::fromHex("AB") << Q_INT64_C(1700000000000000);
    QTest::newRow("extended, 3 bytes")
        << "(1700000000.500000) can0 18FF0001#0102FF" << data << 0x18FF0001u << true
        << QByteArray::fromHex("0102FF") << Q_INT64_C(1700000000500000);
    // The number of digits decides the format, not the value: 00000181 is 0x181 in the 29-bit
    // format, and it has to be written back with eight digits to stay so.
    QTest::newRow("extended small id") << "(1700000000.500000) can0 00000181#00" << data << 0x181u << true
                                       << QByteArray::fromHex("00") << Q_INT64_C(1700000000500000);
    QTest::newRow("remote, no length") << "(1700000000.000010) can0 123#R" << remote << 0x123u << false
                                       << QByteArray() << Q_INT64_C(1700000000000010);
    // A remote frame carries no data, so the requested length is held as a payload of that many
    // zero bytes. A plain "R" gives an empty payload and is written back without a digit.
    QTest::newRow("remote, length 8") << "(1700000000.000010) can0 1FFFFFFF#R8" << remote << 0x1FFFFFFFu
                                      << true << QByteArray(8, '\0') << Q_INT64_C(1700000000000010);
    // The digit after "##" holds the flags and is not data: here 1, followed by 24 digits for 12
    // bytes. No column holds the flag, so it is checked through the line written back.
    QTest::newRow("CAN FD, 12 bytes, bit rate switch")
        << "(1700000000.000020) can1 123##1112233445566778899AABBCC" << data << 0x123u << false
        << QByteArray::fromHex("112233445566778899AABBCC") << Q_INT64_C(1700000000000020);
    QTest::newRow("sent by this computer") << "(1700000000.000030) can0 181#01 T" << data << 0x181u << false
                                           << QByteArray::fromHex("01") << Q_INT64_C(1700000000000030);
}

void TestCandumpLine::roundTrip()
{
    QFETCH(QString, line);
    QFETCH(int, type);
    QFETCH(quint32, id);
    QFETCH(bool, extended);
    QFETCH(QByteArray, payload);
    QFETCH(qint64, microseconds);
    QString error;
    const std::optional<CandumpLine> read = CandumpLine::parse(line, error, m_english);
    // QVERIFY2 leaves the function when it fails, so the optional is dereferenced below only when
    // it holds a line.
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(int(read->frame.frameType()), type);
    QCOMPARE(read->frame.frameId(), id);
    QCOMPARE(read->frame.hasExtendedFrameFormat(), extended);
    QCOMPARE(read->frame.payload(), payload);
    QCOMPARE(CandumpLine::microseconds(read->frame), microseconds);
    // format gets the frame and the interface name but not the direction, so the trailing T of the
    // last row has to come from the frame itself, through its local echo mark.
    QCOMPARE(CandumpLine::format(read->frame, read->interfaceName), line);
}

void TestCandumpLine::damagedLine_data()
{
    QTest::addColumn<QString>("line");
    // A fragment of the message is enough here; the full wording is compared in
    // reasonInBothLanguages.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no time") << "can0 181#11"
                             << "expected";
    QTest::newRow("time not in brackets") << "1700000000.123456 can0 181#11"
                                          << "brackets";
    QTest::newRow("time without microseconds") << "(1700000000) can0 181#11"
                                               << "seconds.microseconds";
    QTest::newRow("time with letters") << "(17000000x0.123456) can0 181#11"
                                       << "seconds.microseconds";
    QTest::newRow("no hash") << "(1700000000.123456) can0 18111"
                             << "no \"#\"";
    // The value 0x181 would fit, but four digits are neither the short nor the long form, so the
    // digit count alone refuses it.
    QTest::newRow("id of 4 digits") << "(1700000000.123456) can0 0181#11"
                                    << "identifier";
    // 0x800 is 2048, one above 0x7FF, the largest 11-bit identifier.
    QTest::newRow("11-bit id too large") << "(1700000000.123456) can0 800#11"
                                         << "identifier";
    QTest::newRow("29-bit id too large") << "(1700000000.123456) can0 40000000#11"
                                         << "identifier";
    QTest::newRow("id not hex") << "(1700000000.123456) can0 1G1#11"
                                << "identifier";
    QTest::newRow("odd data digits") << "(1700000000.123456) can0 181#112"
                                     << "0 to 8 bytes";
    QTest::newRow("nine bytes") << "(1700000000.123456) can0 181#112233445566778899"
                                << "0 to 8 bytes";
    QTest::newRow("data not hex") << "(1700000000.123456) can0 181#11ZZ"
                                  << "\"ZZ\"";
    QTest::newRow("remote length 9") << "(1700000000.123456) can0 181#R9"
                                     << "length 0 to 8";
    QTest::newRow("CAN FD without flags") << "(1700000000.123456) can0 181##"
                                          << "flags digit";
    // The first 1 after "##" is the flags digit; the 18 digits behind it make 9 bytes. CAN FD
    // lengths go from 8 straight to 12.
    QTest::newRow("CAN FD of 9 bytes") << "(1700000000.123456) can0 181##1112233445566778899"
                                       << "no CAN FD length";
    QTest::newRow("unknown flag after the frame") << "(1700000000.123456) can0 181#11 X"
                                                  << "no direction flag";
    QTest::newRow("two flags") << "(1700000000.123456) can0 181#11 R T"
                               << "expected";
    // Twenty digits exceed the largest 64-bit signed number, 9223372036854775807, so the seconds
    // cannot even be converted.
    QTest::newRow("time too large") << "(99999999999999999999.000000) can0 181#11"
                                    << "too large";
    // 253402300800 is the first second of the year 10000 in UTC. It fits in 64 bits, also as
    // microseconds, so this row needs a limit of its own, apart from the overflow in the row
    // above.
    QTest::newRow("time past year 9999") << "(253402300800.000000) can0 181#11"
                                         << "too large";
    // The identifier holds a real escape character, which a terminal would obey if the reason were
    // printed as it is. The expected text has a backslash, an x and two digits in its place.
    QTest::newRow("control characters shown escaped") << "(1700000000.123456) can0 1\x1b[2J#11"
                                                      << "1\\x1b[2J";
    QTest::newRow("cut short") << "(1700000000.123456) can0"
                               << "expected";
}

void TestCandumpLine::damagedLine()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!CandumpLine::parse(line, error, m_english));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // This runs for each row, so a reason that quotes part of the line may not pass on a character
    // below 0x20 from it.
    for (const QChar c : error)
        QVERIFY2(c.unicode() >= 0x20, "a control character reaches the report");
}

// Every reason a damaged line can have, word for word in English (the command line's output) and
// in Italian.
void TestCandumpLine::reasonInBothLanguages_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("no brackets") << "1700000000.123456 can0 181#11"
                                 << "the time stamp \"1700000000.123456\" is not in brackets"
                                 << "la marca temporale \"1700000000.123456\" non è tra parentesi";
    QTest::newRow("time too large")
        << "(253402300800.000000) can0 181#11"
        << "the time stamp \"(253402300800.000000)\" is too large for a time"
        << "la marca temporale \"(253402300800.000000)\" è troppo grande per essere un tempo";
    QTest::newRow("milliseconds") << "(1700000000.123) can0 181#11"
                                  << "the time stamp \"(1700000000.123)\" is not seconds.microseconds"
                                  << "la marca temporale \"(1700000000.123)\" non è in secondi.microsecondi";
    QTest::newRow("identifier")
        << "(1700000000.123456) can0 1811#11"
        << "the identifier \"1811\" is neither 3 nor 8 hexadecimal digits of a CAN identifier"
        << "l'identificatore \"1811\" non ha né 3 né 8 cifre esadecimali di un "
           "identificatore CAN";
    QTest::newRow("odd data digits") << "(1700000000.123456) can0 181#112"
                                     << "the data \"112\" is not 0 to 8 bytes of two hexadecimal digits"
                                     << "i dati \"112\" non sono da 0 a 8 byte di due cifre esadecimali";
    // Four characters make two whole pairs, so the length is accepted and the second pair is the
    // one named. The data "112" of the row above fails on its length already.
    QTest::newRow("data not hex") << "(1700000000.123456) can0 181#11ZZ"
                                  << "the data \"11ZZ\" holds \"ZZ\", which is not a hexadecimal byte"
                                  << "i dati \"11ZZ\" contengono \"ZZ\", che non è un byte esadecimale";
    QTest::newRow("remote length") << "(1700000000.123456) can0 181#R9"
                                   << "the remote frame \"R9\" has no length 0 to 8"
                                   << "il frame remoto \"R9\" non ha una lunghezza da 0 a 8";
    // The line is split at the first "#", so the part after the identifier is the second "#"
    // alone, and that is what the message quotes.
    QTest::newRow("CAN FD without flags") << "(1700000000.123456) can0 181##"
                                          << "the CAN FD frame \"#\" has no flags digit after \"##\""
                                          << "il frame CAN FD \"#\" non ha la cifra dei flag dopo \"##\"";
    QTest::newRow("CAN FD of 9 bytes") << "(1700000000.123456) can0 181##1112233445566778899"
                                       << "the CAN FD frame has 9 data bytes, which is no CAN FD length"
                                       << "il frame CAN FD ha 9 byte di dati, che non è una lunghezza CAN FD";
    QTest::newRow("no #") << "(1700000000.123456) can0 181"
                          << "\"181\" has no \"#\" between identifier and data"
                          << "\"181\" non ha \"#\" tra identificatore e dati";
    // Eight digits with the bit 0x20000000 set mark an error frame, which cannot also be a remote
    // request. The same kind of identifier with data bytes is accepted, as
    // logKeepsReadingAfterDamagedLines shows.
    QTest::newRow("remote error frame") << "(1700000000.123456) can0 20000004#R"
                                        << "\"20000004#R\" is an error frame marked remote"
                                        << "\"20000004#R\" è un frame di errore segnato come remoto";
    QTest::newRow("cut short")
        << "(1700000000.123456) can0"
        << "expected \"(time) interface identifier#data\", optionally followed by R or T"
        << "atteso \"(tempo) interfaccia identificatore#dati\", eventualmente seguito da R o T";
    QTest::newRow("unknown flag") << "(1700000000.123456) can0 181#11 X"
                                  << "\"X\" after the frame is no direction flag (R or T)"
                                  << "\"X\" dopo il frame non è un flag di direzione (R o T)";
    // The message has two places to fill. Filled one after the other, the "%1%2" put in first
    // would itself be taken for a place and swallow the second value; both have to be put in
    // together.
    QTest::newRow("a %1 in the line stays as it is")
        << "(1700000000.123456) can0 181#%1%2"
        << "the data \"%1%2\" holds \"%1\", which is not a hexadecimal byte"
        << "i dati \"%1%2\" contengono \"%1\", che non è un byte esadecimale";
}

void TestCandumpLine::reasonInBothLanguages()
{
    QFETCH(QString, line);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    QString error;
    QVERIFY(!CandumpLine::parse(line, error, m_english));
    QCOMPARE(error, english);
    // The string still holds the English reason here, so the comparison also shows that parse
    // replaces the text and does not append to it.
    QVERIFY(!CandumpLine::parse(line, error, m_italian));
    QCOMPARE(error, italian);
}

// The reasons of the reader, the writer and the live watch in Italian.
void TestCandumpLine::fileAndBusReasonsInItalian()
{
    const QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("long.log"));
    QFile file(log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second line is one byte over the limit. The good line before it makes the expected
    // number 2, so a count that started at 0 would show.
    file.write("(1700000000.000000) can0 181#11\n" + QByteArray(CandumpReader::MaxLineBytes + 1, 'x') + "\n");
    file.close();
    const LogWatch::Result result = LogWatch::analyse(log, WatchPlan(), m_italian);
    QCOMPARE(
        result.report.readErrors,
        QStringList{
            QStringLiteral("riga 2: la riga è più lunga di %1 caratteri").arg(CandumpReader::MaxLineBytes)});

#ifndef Q_OS_WIN // QFile::link makes a shortcut there, not a link of the file system
    const QString link = dir.filePath(QStringLiteral("link.log"));
    QVERIFY(QFile::link(log, link));
    CandumpWriter writer(m_italian);
    QCOMPARE(writer.open(link),
             QStringLiteral("Impossibile scrivere %1: è un collegamento simbolico; indicare un "
                            "file vero e proprio")
                 .arg(QDir::toNativeSeparators(link)));
#endif

    // This watch was never started, so send has no connected interface and returns the reason as
    // text. An empty string means success in these calls, as with open and close of the writer.
    LiveWatch watch(WatchPlan(), m_italian);
    QCOMPARE(watch.send(QCanBusFrame(0x201, QByteArray(2, '\0'))),
             QStringLiteral("l'interfaccia non è connessa"));
}

// The direction flag that other tools write after the frame is read and kept.
void TestCandumpLine::directionFlag_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("direction");
    using D = CandumpLine::Direction;
    QTest::newRow("none") << "(1798860515.197129) can0 181#0000" << int(D::Unmarked);
    QTest::newRow("received") << "(1798860515.197129) can0 181#0000 R" << int(D::Received);
    QTest::newRow("sent") << "(1798860515.197129) can0 181#0000 T" << int(D::Sent);
    // The first R belongs to the frame and marks it remote; the second, after the space, is the
    // direction.
    QTest::newRow("remote, received") << "(1798860515.197129) can0 181#R R" << int(D::Received);
    // The line end has to be dropped before the flag is compared, or the last field would be
    // "T\r\n" and no known flag.
    QTest::newRow("CAN FD, sent, CR LF") << "(1798860515.197129) can0 181##0AA T\r\n" << int(D::Sent);
}

void TestCandumpLine::directionFlag()
{
    QFETCH(QString, line);
    QFETCH(int, direction);
    QString error;
    const std::optional<CandumpLine> read = CandumpLine::parse(line, error, m_english);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(int(read->direction), direction);
    // Local echo is set for sent frames alone. Unmarked and received frames look the same in the
    // frame, and the direction field is what tells them apart.
    QCOMPARE(read->frame.hasLocalEcho(), direction == int(CandumpLine::Direction::Sent));
    QCOMPARE(read->frame.frameId(), 0x181u);
    QCOMPARE(CandumpLine::microseconds(read->frame), Q_INT64_C(1798860515197129));
}

// A recording is never written through a symbolic link, whether it points somewhere or nowhere.
void TestCandumpLine::recordThroughLinkRefused()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, not a link of the file system");
#endif
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.log"));
    // The temporary QFile creates the empty target and closes it again at the end of the
    // statement. The size of 0 checked at the end therefore shows that nothing was written through
    // the link.
    QFile(target).open(QIODevice::WriteOnly);
    const QString toFile = dir.filePath(QStringLiteral("link.log"));
    const QString dangling = dir.filePath(QStringLiteral("dangling.log"));
    QVERIFY(QFile::link(target, toFile));
    // The folder of this target does not exist. A check that asks whether the path exists would
    // follow the link and answer no, so the link itself has to be looked at.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere/x.log")), dangling));
    for (const QString &path : {toFile, dangling}) {
        CandumpWriter writer(m_english);
        QVERIFY2(writer.open(path).contains(QStringLiteral("symbolic link")), qPrintable(path));
        QVERIFY(!writer.isOpen());
    }
    QCOMPARE(QFileInfo(target).size(), 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

// A log written by the writer, with a damaged line and an error frame put in by hand, reads back
// every frame; the damaged line is reported with its number and the lines after it still count.
void TestCandumpLine::logKeepsReadingAfterDamagedLines()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bus.log"));
    QList<QCanBusFrame> frames;
    for (int i = 0; i < 3; ++i) {
        // The frames are 0x181 with 00, 0x182 with 01 01 and 0x183 with 02 02 02. The last is in
        // the 29-bit format although its identifier is small, so the log has to keep the eight
        // digits.
        QCanBusFrame frame = dataFrame(0x181 + quint32(i), i == 2, QByteArray(i + 1, char(i)));
        frame.setTimeStamp(QCanBusFrame::TimeStamp(1700000000 + i, 250000));
        frames.append(frame);
    }
    {
        // The writer lives in a block of its own, so it is closed and gone before the same file is
        // opened again for appending.
        CandumpWriter writer(m_english);
        QCOMPARE(writer.open(path), QString());
        for (const QCanBusFrame &frame : frames)
            QVERIFY(writer.write(frame, QStringLiteral("can0")));
        QCOMPARE(writer.close(), QString());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("(1700000003.000000) can0 181#GG\n\n(1700000004.000000) can0 20000040#0000000000000000\n");
    file.write(QByteArray(5000, 'x') + "\n(1700000005.000000) can0 185#01");
    file.close();

    QList<CandumpLine> read;
    QList<qint64> badLines;
    const QString error = CandumpReader::read(
        path, m_english, [&](const CandumpLine &line) { read.append(line); },
        [&](qint64 number, const QString &) { badLines.append(number); });
    QCOMPARE(error, QString());
    QCOMPARE(badLines, (QList<qint64>{4, 7}));
    QCOMPARE(read.size(), 5);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(read.at(i).frame.frameId(), frames.at(i).frameId());
        QCOMPARE(read.at(i).frame.payload(), frames.at(i).payload());
        QCOMPARE(CandumpLine::microseconds(read.at(i).frame), CandumpLine::microseconds(frames.at(i)));
    }
    QCOMPARE(read.at(3).frame.frameType(), QCanBusFrame::ErrorFrame);
    // The identifier 0x20000040 is the error frame bit plus 0x40, the bit for bus off.
    QVERIFY(read.at(3).frame.error() & QCanBusFrame::BusOffError);
    QCOMPARE(read.at(4).frame.frameId(), 0x185u);
}

// A disk that fills during a recording: the writer says so with the file's name and the reason,
// and what was written before stays in the log.
void TestCandumpLine::recordingOnAFullDisk()
{
    if (!ChildRun::canLimit())
        QSKIP("a full disk is made in a child under a file-size limit, which needs Linux");
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.log"));
    ChildRun::Limits limits;
    // A line of this frame takes 46 bytes with its line end, so at most 21 lines (966 bytes) fit
    // and the 22nd would end at 1012, beyond the limit.
    limits.fileSizeLimit = 1000;
    // The function runs in the child, where the limit applies, and its returned text is the result
    // checked here. "not opened" fails the first check below, as it does not start with "Cannot
    // write ".
    const QString error = ChildRun::run(
        [&path, this] {
            CandumpWriter writer(m_english);
            if (!writer.open(path).isEmpty())
                return QStringLiteral("not opened");
            QCanBusFrame frame = dataFrame(0x181, false, QByteArray(8, '\x55'));
            bool failed = false;
            // A thousand frames would be 46000 bytes, so the limit is met long before the loop
            // runs out. Flushing at each tenth frame brings the buffered lines to the file early
            // instead of leaving them all to close.
            for (int i = 0; i < 1000 && !failed; ++i) {
                failed = !writer.write(frame, QStringLiteral("can0"));
                if (i % 10 == 0)
                    writer.flush();
            }
            return writer.close();
        },
        limits);
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write ")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("full.log")), qPrintable(error));
    // "Unknown error" is Qt's text for a file without an error set. It would appear if the reason
    // were asked for after it had been lost.
    QVERIFY2(!error.contains(QStringLiteral("Unknown error")), qPrintable(error));
    // The log ends at a whole line: every line of it reads back.
    qint64 frames = 0;
    qint64 damaged = 0;
    QCOMPARE(CandumpReader::read(
                 path, m_english, [&](const CandumpLine &) { ++frames; },
                 [&](qint64, const QString &) { ++damaged; }),
             QString());
    // Without this an emptied log would pass, since it has no damaged lines either.
    QVERIFY(frames > 0);
    QCOMPARE(damaged, 0);
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().endsWith('\n'));
}

// The log is read in blocks of 1 MiB: lines cut by a block's end, and an over-long line spanning
// one, are read as a whole, every line with its own number.
void TestCandumpLine::linesAcrossReadBlocks()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.log"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const int lines = 70000; // about 3.2 MiB of 47-character lines
    const int longLine = 30000;
    for (int i = 1; i <= lines; ++i) {
        if (i == longLine) {
            // 1572864 bytes, one and a half blocks, so wherever the line starts it runs over at
            // least one block's end.
            file.write(QByteArray(3 * 1024 * 1024 / 2, 'x') + '\n');
            continue;
        }
        file.write(QStringLiteral("(%1.000000) can0 181#%2\n")
                       .arg(1700000000 + i)
                       .arg(i % 0x10000, 8, 16, QLatin1Char('0'))
                       .toLatin1());
    }
    file.close();
    qint64 frames = 0;
    QList<qint64> damaged;
    bool inOrder = true;
    QCOMPARE(CandumpReader::read(
                 path, m_english,
                 [&](const CandumpLine &line) {
                     ++frames;
                     // The expected time and data are worked out from the number the reader gives,
                     // so a line that was cut, joined or miscounted does not match. One mismatch
                     // keeps the flag false to the end, and it is checked after the read, because
                     // a QVERIFY in here would leave just the callback.
                     inOrder =
                         inOrder &&
                         CandumpLine::microseconds(line.frame) ==
                             (1700000000 + line.lineNumber) * Q_INT64_C(1000000) &&
                         line.frame.payload() ==
                             QByteArray::fromHex(
                                 QByteArray::number(line.lineNumber % 0x10000, 16).rightJustified(8, '0'));
                 },
                 [&](qint64 number, const QString &) { damaged.append(number); }),
             QString());
    QCOMPARE(frames, qint64(lines - 1));
    QCOMPARE(damaged, (QList<qint64>{longLine}));
    QVERIFY(inOrder);
}

#include "TestEntry.h"
// The class with Q_OBJECT is defined in this source file, so its generated code has to be included
// after it, below.
QTEST_MAIN(TestCandumpLine)
#include "tst_candumpline.moc"
