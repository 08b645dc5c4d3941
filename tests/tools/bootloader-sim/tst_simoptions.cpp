/*
 * Checks how SimOptions turns command-line arguments into settings. Accepted rows compare each
 * parsed field with a column, and the fault plan is first flattened to one line of text by
 * describe(). Rejected rows compare the start of the message that parse() returns, which is empty
 * when the arguments are good. A new SimOptions is used for each row, so nothing carries over
 * between them.
 */
#include "SimOptions.h"

#include <QtTest>

namespace {

// Turns a fault plan into text so that a row can state it in one string and a failed comparison
// shows all fields at once. An unset optional prints as "-", which keeps it apart from a set value
// of 0.
QString describe(const FaultPlan &plan)
{
    const auto optional = [](const std::optional<int> &value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    QString text =
        QStringLiteral("nak=%1 badsum=%2 silent=%3 hangup=%4 flip=%5")
            .arg(plan.refusedWrites)
            .arg(plan.corruptedReads)
            .arg(optional(plan.silentAfter), optional(plan.hangUpAfter), optional(plan.flippedWrite));
    // The late fault is added only when it is set, so rows without it can use NoFaults unchanged.
    if (plan.lateFrame)
        text += QStringLiteral(" late=%1@%2ms").arg(*plan.lateFrame).arg(plan.lateMs);
    return text;
}

// This is what describe() gives for a plan in which no fault was requested.
const QString NoFaults = QStringLiteral("nak=0 badsum=0 silent=- hangup=- flip=-");

} // namespace

class TestSimOptions : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void helpNeedsNoLink();
};

void TestSimOptions::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("programMs");
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QString>("faults");

    QTest::newRow("link only") << QStringList{"--link", "/tmp/dev"} << "/tmp/dev" << 0 << 0 << 0 << ""
                               << NoFaults;
    // The link comes last here, which shows that the required option may stand anywhere.
    QTest::newRow("everything") << QStringList{"--baud", "115200", "--program-ms", "5",      "--latency-ms",
                                               "16",     "--dump", "out",          "--link", "d"}
                                << "d" << 115200 << 5 << 16 << "out" << NoFaults;
    // The prefix 0x is understood: 0x2580 is 9600.
    QTest::newRow("hexadecimal number")
        << QStringList{"--link", "d", "--baud", "0x2580"} << "d" << 9600 << 0 << 0 << "" << NoFaults;
    // The count left out means 1 for nak, badsum and flip but 0 for silent and hangup. A 0 in
    // those two is a fault that is set and not the same as "-".
    QTest::newRow("fault defaults") << QStringList{"--link",  "d",      "--fault", "nak",
                                                   "--fault", "badsum", "--fault", "silent",
                                                   "--fault", "hangup", "--fault", "flip"}
                                    << "d" << 0 << 0 << 0 << ""
                                    << "nak=1 badsum=1 silent=0 hangup=0 flip=1";
    QTest::newRow("fault counts") << QStringList{"--link",  "d",         "--fault", "nak:3",
                                                 "--fault", "badsum:2",  "--fault", "silent:7",
                                                 "--fault", "hangup:12", "--fault", "flip:4"}
                                  << "d" << 0 << 0 << 0 << ""
                                  << "nak=3 badsum=2 silent=7 hangup=12 flip=4";
    // The later value wins: nak:3 followed by nak:1 gives 1 and not the sum of 4.
    QTest::newRow("repeated fault replaces")
        << QStringList{"--link", "d", "--fault", "nak:3", "--fault", "nak:1"} << "d" << 0 << 0 << 0 << ""
        << "nak=1 badsum=0 silent=- hangup=- flip=-";
    // Without numbers the late fault applies to frame 1 with a delay of 600 ms.
    QTest::newRow("late answer, defaults") << QStringList{"--link", "d", "--fault", "late"} << "d" << 0 << 0
                                           << 0 << "" << NoFaults + " late=1@600ms";
    QTest::newRow("late answer of frame 5 by 700 ms")
        << QStringList{"--link", "d", "--fault", "late:5:700"} << "d" << 0 << 0 << 0 << ""
        << NoFaults + " late=5@700ms";
    // Zero is a valid value for both delays, whereas an explicit --baud 0 is rejected, although 0
    // is what baud holds when the option is not given.
    QTest::newRow("zero delays") << QStringList{"--link", "d", "--program-ms", "0", "--latency-ms", "0"}
                                 << "d" << 0 << 0 << 0 << "" << NoFaults;
}

void TestSimOptions::accepted()
{
    QFETCH(QStringList, arguments);
    SimOptions options;
    QCOMPARE(options.parse(arguments), QString());
    // QTEST compares the value with the column of that name in the current row, so the names must
    // match those in accepted_data().
    QTEST(options.linkPath, "link");
    QTEST(options.baud, "baud");
    QTEST(options.programMs, "programMs");
    QTEST(options.latencyMs, "latencyMs");
    QTEST(options.dumpFolder, "dump");
    QTEST(describe(options.faults), "faults");
    QVERIFY(!options.helpRequested);
}

void TestSimOptions::rejected_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    QTest::newRow("nothing") << QStringList() << "--link PATH is required";
    QTest::newRow("no link") << QStringList{"--baud", "9600"} << "--link PATH is required";
    QTest::newRow("link without value") << QStringList{"--link"} << "--link needs a value";
    // The option name is reported and not the "1" after it, so parsing stops at the first argument
    // it does not know.
    QTest::newRow("unknown option") << QStringList{"--link", "d", "--speed", "1"}
                                    << "unknown argument \"--speed\"";
    QTest::newRow("stray word") << QStringList{"--link", "d", "extra"} << "unknown argument \"extra\"";
    QTest::newRow("baud zero") << QStringList{"--link", "d", "--baud", "0"} << "--baud needs a whole number";
    QTest::newRow("baud text") << QStringList{"--link", "d", "--baud", "fast"}
                               << "--baud needs a whole number";
    // The blank after the digits makes the number invalid. It is not trimmed away.
    QTest::newRow("baud with trailing blank")
        << QStringList{"--link", "d", "--baud", "9600 "} << "--baud needs a whole number";
    QTest::newRow("negative program time")
        << QStringList{"--link", "d", "--program-ms", "-1"} << "--program-ms needs a whole number";
    QTest::newRow("negative latency")
        << QStringList{"--link", "d", "--latency-ms", "-5"} << "--latency-ms needs a whole number";
    QTest::newRow("unknown fault") << QStringList{"--link", "d", "--fault", "drop:2"}
                                   << "unknown fault \"drop\"";
    QTest::newRow("fault with bad count")
        << QStringList{"--link", "d", "--fault", "nak:x"} << "fault \"nak:x\"";
    // A colon with nothing after it is an error and does not fall back to the default count that
    // plain "silent" has.
    QTest::newRow("fault with empty count")
        << QStringList{"--link", "d", "--fault", "silent:"} << "fault \"silent:\"";
    QTest::newRow("negative fault count")
        << QStringList{"--link", "d", "--fault", "hangup:-1"} << "fault \"hangup:-1\"";
    // Blocks for flip and frames for late are counted from 1, so 0 names none and is refused.
    QTest::newRow("flip of block zero")
        << QStringList{"--link", "d", "--fault", "flip:0"} << "fault \"flip:0\"";
    QTest::newRow("late frame zero") << QStringList{"--link", "d", "--fault", "late:0"} << "fault \"late:0\"";
    // The frame number 2 is fine here. The longer prefix makes sure that the message blames the
    // delay.
    QTest::newRow("late by nothing") << QStringList{"--link", "d", "--fault", "late:2:0"}
                                     << "fault \"late:2:0\": the delay";
    QTest::newRow("upper-case fault")
        << QStringList{"--link", "d", "--fault", "NAK"} << "unknown fault \"NAK\"";
}

void TestSimOptions::rejected()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    SimOptions options;
    const QString reported = options.parse(arguments);
    // Only the beginning is compared, so the rows stay valid when a message goes on with further
    // details.
    QVERIFY2(reported.startsWith(problem), qPrintable(reported));
}

void TestSimOptions::helpNeedsNoLink()
{
    SimOptions options;
    // Help is the one case here where parse() accepts arguments without --link, so that usage can
    // be shown to someone who does not know the options yet.
    QCOMPARE(options.parse({"--help"}), QString());
    QVERIFY(options.helpRequested);
    QVERIFY(SimOptions::usage().contains(QLatin1String("hangup[:N]")));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSimOptions)
#include "tst_simoptions.moc"
