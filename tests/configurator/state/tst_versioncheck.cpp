/*
 * Checks how a newer program version is looked for: turning version texts into numbers, the exact
 * request bytes, and the verdict on good, bad and missing answers. init() starts a new local
 * RecordingHttpServer; a test gives it an answer, and runCheck() starts a check and waits for
 * finished, whose bool tells whether a newer version is offered. The result comes through the
 * event loop, so a test has to wait for the signal; Check_Version itself only tells whether a
 * check was started.
 */
#include "RecordingHttpServer.h"
#include "VersionCheck.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Far above the check's own time-out, so only a check that never ends fails on it.
constexpr int generousWaitMs = 20000;

const QString kCode = QStringLiteral("RE40723");
// The answers below lie around this number: 1.104 is older, 1.105 the same and 1.106 newer.
const QString kLocalVersion = QStringLiteral("1.105");

// The host has to include the port where it is not the default for the scheme. The last line end
// makes the empty line that closes the header.
QByteArray expectedRequest(const QByteArray &path, const QByteArray &host)
{
    return "GET " + path + " HTTP/1.0\r\n" + "Host: " + host + "\r\n" +
           "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n" +
           "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n" + "\r\n";
}

} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void init();

    void Conv_Version_data();
    void Conv_Version();
    void answerWithInvalidLocalVersion_isNotNewer();
    void requestBytes_data();
    void requestBytes();

    void sendsExactlyTheRequest();
    void answers_data();
    void answers();
    void answerCompleteByLength_needsNoClose();
    void oversizedAnswer_fails();
    void refusedConnection_isNotNewer();
    void silentServer_endsWithinTimeout();
    void unsupportedScheme_reportsFromEventLoop();
    void secondStartWhileRunning_isIgnored();
    void abort_dropsTheResult();

private:
    bool runCheck(const QString &serverUrl);

    std::unique_ptr<RecordingHttpServer> server;
};

// Qt Test calls init before every test function and again before every data row, so the recorded
// request and the connection count start from nothing each time.
void TestVersionCheck::init()
{
    server = std::make_unique<RecordingHttpServer>();
    QVERIFY(server->start());
}

bool TestVersionCheck::runCheck(const QString &serverUrl)
{
    VersionCheck check(kCode, kLocalVersion);
    check.setServer(serverUrl);
    // The spy is connected before the start, so the signal cannot be missed.
    QSignalSpy finished(&check, &VersionCheck::finished);
    // QVERIFY and the QTRY macros leave the function with a bare return, which does not compile in
    // one that returns bool. Inside a lambda they do, but a failure then ends only the lambda and
    // runCheck goes on.
    [&] { QVERIFY(check.Check_Version()); }();
    [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, generousWaitMs); }();
    // After a time-out the failure is already recorded; this return keeps first() from being
    // called on an empty list.
    if (finished.isEmpty())
        return false;
    return finished.first().first().toBool();
}

void TestVersionCheck::Conv_Version_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");

    // A version is one digit, a dot and three digits, read as thousands plus the rest: "1.105"
    // gives 1 * 1000 + 105 = 1105. Anything else gives -1, while 0 is a valid version.
    QTest::newRow("own version") << "1.105" << 1105;
    QTest::newRow("server answer") << "VER. 1.106" << 1106;
    QTest::newRow("bare version") << "1.200" << 1200;
    QTest::newRow("too short after blank") << "VER. 1.2" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("prefix only") << "VER. " << -1;
    QTest::newRow("blanks and line end around") << "VER.  1.106 \r\n" << 1106;
    QTest::newRow("two-digit major") << "VER. 12.345" << -1;
    // Digits after the third are left out, so 1.1056 counts as 1.105. Two digits before the dot,
    // as in the row above, are refused.
    QTest::newRow("extra digit ignored") << "VER. 1.1056" << 1105;
    QTest::newRow("letter among digits") << "VER. 1.1a6" << -1;
    QTest::newRow("sign instead of digit") << "VER. -.106" << -1;
    QTest::newRow("only the first blank splits") << "VER. 1.106 beta" << 1106;
    QTest::newRow("zero version") << "VER. 0.000" << 0;
}

void TestVersionCheck::Conv_Version()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(VersionCheck::Conv_Version(text), number);
}

void TestVersionCheck::answerWithInvalidLocalVersion_isNotNewer()
{
    QVERIFY(VersionCheck::answerOffersNewer(QStringLiteral("VER. 9.999"), QStringLiteral("1.000")));
    // "1.0" is too short and converts to -1. A plain comparison of 9999 with -1 would report a
    // newer version, so an invalid local version has to be ruled out first.
    QVERIFY(!VersionCheck::answerOffersNewer(QStringLiteral("VER. 9.999"), QStringLiteral("1.0")));
}

void TestVersionCheck::requestBytes_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QByteArray>("request");

    const QByteArray page("/home/download/GetversionSW.asp?nomesw=RE40723");
    QTest::newRow("default port") << "http://www.corvanta.example"
                                  << expectedRequest(page, "www.corvanta.example");
    // Port 80 is the default for http and is left out of the Host line even when written in the
    // address. The final slash must not be doubled in the path.
    QTest::newRow("port 80 written out")
        << "http://www.corvanta.example:80/" << expectedRequest(page, "www.corvanta.example");
    QTest::newRow("other port") << "http://www.corvanta.example:8080"
                                << expectedRequest(page, "www.corvanta.example:8080");
    QTest::newRow("path prefix") << "http://intranet.example/mirror/"
                                 << expectedRequest("/mirror" + page, "intranet.example");
    QTest::newRow("secure default port")
        << "https://www.corvanta.example" << expectedRequest(page, "www.corvanta.example");
    // The default port of https is 443, so here 80 has to appear in the Host line.
    QTest::newRow("secure on port 80")
        << "https://www.corvanta.example:80" << expectedRequest(page, "www.corvanta.example:80");
    QTest::newRow("IPv6 address") << "http://[::1]:8080" << expectedRequest(page, "[::1]:8080");
}

void TestVersionCheck::requestBytes()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, request);
    QCOMPARE(VersionCheck::requestBytes(QUrl(server), kCode), request);
}

void TestVersionCheck::sendsExactlyTheRequest()
{
    server->setAnswer(RecordingHttpServer::ok("VER. 1.105"));
    QCOMPARE(runCheck(server->url()), false);
    // The server's port is not the default one, so it has to be part of the expected Host line.
    const QByteArray host = "127.0.0.1:" + QByteArray::number(server->port());
    QCOMPARE(server->request(), expectedRequest("/home/download/GetversionSW.asp?nomesw=RE40723", host));
    QCOMPARE(server->connections(), 1);
}

void TestVersionCheck::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("newer");

    using S = RecordingHttpServer;
    // Prefix case and blanks around the text do not matter, nor does a missing prefix; only a
    // version above 1.105 gives true.
    QTest::newRow("newer") << S::ok("VER. 1.106") << true;
    QTest::newRow("same") << S::ok("VER. 1.105") << false;
    QTest::newRow("older") << S::ok("VER. 1.104") << false;
    QTest::newRow("unknown, lower case") << S::ok("ver. 0.000") << false;
    QTest::newRow("unknown, mixed case with line end") << S::ok("  vEr. 0.000\r\n") << false;
    QTest::newRow("newer, lower-case prefix") << S::ok("ver. 1.106") << true;
    QTest::newRow("bare newer version") << S::ok("1.200") << true;
    QTest::newRow("too short") << S::ok("VER. 1.2") << false;
    QTest::newRow("newer with blanks around") << S::ok("  VER. 1.106\r\n") << true;
    QTest::newRow("empty body") << S::ok("") << false;
    QTest::newRow("not a version") << S::ok("<html>Server busy</html>") << false;
    // The bodies of the refused answers offer 1.106, so a false result can only come from the
    // status or the missing header.
    QTest::newRow("not found") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\nVER. 1.106") << false;
    QTest::newRow("redirection not followed")
        << QByteArray("HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\nVER. 1.106") << false;
    QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\nVER. 1.106")
                                  << false;
    QTest::newRow("no header block") << QByteArray("VER. 1.106") << false;
    QTest::newRow("HTTP/1.1 status line") << QByteArray("HTTP/1.1 200 OK\r\n\r\nVER. 1.106") << true;
    QTest::newRow("bare line feeds") << QByteArray("HTTP/1.0 200 OK\nContent-Type: text/plain\n\nVER. 1.106")
                                     << true;
}

void TestVersionCheck::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, newer);
    server->setAnswer(answer);
    QCOMPARE(runCheck(server->url()), newer);
}

void TestVersionCheck::answerCompleteByLength_needsNoClose()
{
    // Waiting for the close would run into the time-out, which reports no newer version.
    server->setAnswer("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.106",
                      RecordingHttpServer::Mode::AnswerAndStayOpen);
    // The body "VER. 1.106" is exactly the 10 bytes announced, so the check can finish while the
    // connection is still open.
    QCOMPARE(runCheck(server->url()), true);
}

void TestVersionCheck::oversizedAnswer_fails()
{
    // The padding alone reaches the limit, and the version text in front takes the body over it.
    // As blanks around a version are ignored, only the size can make this answer fail.
    const QByteArray padding(VersionCheck::maximumAnswerBytes, ' ');
    server->setAnswer(RecordingHttpServer::ok("VER. 1.106" + padding));
    QCOMPARE(runCheck(server->url()), false);
}

void TestVersionCheck::refusedConnection_isNotNewer()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // The port has to be read before close(), because a server that is not listening reports 0.
    // Once closed, nothing answers on that port.
    const quint16 port = closed.serverPort();
    closed.close();
    QCOMPARE(runCheck(QStringLiteral("http://127.0.0.1:%1").arg(port)), false);
}

void TestVersionCheck::silentServer_endsWithinTimeout()
{
    server->setAnswer(RecordingHttpServer::ok("VER. 1.106"), RecordingHttpServer::Mode::NeverAnswer);
    QCOMPARE(runCheck(server->url()), false);
    // The request did arrive, so the false result comes from waiting in vain and not from a failed
    // connection.
    QVERIFY(server->request().startsWith("GET "));
}

void TestVersionCheck::unsupportedScheme_reportsFromEventLoop()
{
    VersionCheck check(kCode, kLocalVersion);
    check.setServer(QStringLiteral("ftp://www.corvanta.example"));
    QSignalSpy finished(&check, &VersionCheck::finished);
    QVERIFY(check.Check_Version());
    // The signal must not be sent from inside Check_Version: the count is still 0 on return and
    // becomes 1 once the event loop runs.
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!check.isRunning());
}

void TestVersionCheck::secondStartWhileRunning_isIgnored()
{
    server->setAnswer(RecordingHttpServer::ok("VER. 1.106"), RecordingHttpServer::Mode::NeverAnswer);
    VersionCheck check(kCode, kLocalVersion);
    check.setServer(server->url());
    QVERIFY(check.Check_Version());
    QVERIFY(!check.Check_Version());
    // Waiting for the end of the request header makes sure the first check is connected before the
    // connections are counted.
    QTRY_VERIFY(server->request().endsWith("\r\n\r\n"));
    QVERIFY(check.isRunning());
    QCOMPARE(server->connections(), 1);
}

void TestVersionCheck::abort_dropsTheResult()
{
    RecordingHttpServer late;
    QVERIFY(late.start());
    late.setAnswer(RecordingHttpServer::ok("VER. 1.106"), RecordingHttpServer::Mode::NeverAnswer);
    server->setAnswer(RecordingHttpServer::ok("VER. 1.104"));

    VersionCheck check(kCode, kLocalVersion);
    QSignalSpy finished(&check, &VersionCheck::finished);
    // One VersionCheck object serves both requests; a new object could not show whether an old
    // answer leaks into the next check.
    check.setServer(late.url());
    QVERIFY(check.Check_Version());
    // The request has to arrive in full before the abort, so that the late server really has
    // something to answer.
    QTRY_VERIFY(late.request().endsWith("\r\n\r\n"));
    check.abort();
    QVERIFY(!check.isRunning());
    late.answerLate();

    // The late "newer" answer of the dropped request must not be taken for the next one's.
    check.setServer(server->url());
    QVERIFY(check.Check_Version());
    // One signal in total is expected: the abort reports nothing, and the false comes from the
    // 1.104 of the second server.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, generousWaitMs);
    QCOMPARE(finished.first().first().toBool(), false);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
