#include "VersionCheck.h"

#include <QList>
#include <QTcpSocket>
#include <QTimer>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

namespace {

const QString kVersionPage = QStringLiteral("/home/download/GetversionSW.asp?nomesw=");
const QByteArray kAccept("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
const QByteArray kUserAgent("Mozilla/3.0 (compatible; Indy Library)");
const QString kUnknownVersion = QStringLiteral("VER. 0.000");

// Removes blanks and control characters at both ends.
QString trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

bool isSecure(const QUrl &server)
{
    return server.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
}

bool isSupported(const QUrl &server)
{
    const bool plain = server.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0;
#if QT_CONFIG(ssl)
    const bool secure = isSecure(server) && QSslSocket::supportsSsl();
#else
    const bool secure = false;
#endif
    return server.isValid() && !server.host().isEmpty() && (plain || secure);
}

int defaultPort(const QUrl &server)
{
    return isSecure(server) ? 443 : 80;
}

// Where the header block ends and how long its separator is; -1 while it is incomplete.
qsizetype headerEnd(const QByteArray &answer, int *separatorLength)
{
    const qsizetype crlf = answer.indexOf("\r\n\r\n");
    const qsizetype lf = answer.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf)) {
        *separatorLength = 4;
        return crlf;
    }
    *separatorLength = 2;
    return lf;
}

// The value of the Content-Length header, or -1 when the header block has none.
qint64 contentLength(const QByteArray &headerBlock)
{
    const QList<QByteArray> lines = headerBlock.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? length : -1;
    }
    return -1;
}

} // namespace

VersionCheck::VersionCheck(QString softwareCode, QString softwareVersion, QObject *parent)
    : QObject(parent), softwareCode(std::move(softwareCode)), softwareVersion(std::move(softwareVersion)),
      serverUrl(QStringLiteral(MAKER_WEB_SERVER)), deadline(new QTimer(this))
{
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, &VersionCheck::fail);
}

VersionCheck::~VersionCheck()
{
    dropSocket();
}

void VersionCheck::setServer(const QString &url)
{
    serverUrl = url;
}

bool VersionCheck::Check_Version()
{
    if (running)
        return false;
    running = true;
    received.clear();
    target = QUrl(serverUrl);
    if (!isSupported(target)) {
        // Reported from the event loop, as every other outcome is.
        deadline->start(0);
        return true;
    }
    deadline->start(timeoutMs);
    sendRequest();
    return true;
}

void VersionCheck::abort()
{
    running = false;
    deadline->stop();
    dropSocket();
}

void VersionCheck::sendRequest()
{
    const int port = target.port(defaultPort(target));
#if QT_CONFIG(ssl)
    if (isSecure(target)) {
        auto *secure = new QSslSocket(this);
        socket = secure;
        connect(secure, &QSslSocket::encrypted, this,
                [this] { socket->write(requestBytes(target, softwareCode)); });
        connect(secure, &QSslSocket::sslErrors, this, &VersionCheck::fail);
        secure->connectToHostEncrypted(target.host(), quint16(port));
    } else
#endif
    {
        socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this,
                [this] { socket->write(requestBytes(target, softwareCode)); });
        socket->connectToHost(target.host(), quint16(port));
    }
    connect(socket, &QTcpSocket::readyRead, this, &VersionCheck::readAnswer);
    // The server ends its answer by closing the connection.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        readAnswer();
        if (running)
            finishWith(answerOffersNewer(bodyOfAnswer(received), softwareVersion));
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            fail();
    });
}

void VersionCheck::readAnswer()
{
    if (!running || !socket)
        return;
    received.append(socket->readAll());
    if (received.size() > maximumAnswerBytes)
        return fail();
    if (answerComplete())
        finishWith(answerOffersNewer(bodyOfAnswer(received), softwareVersion));
}

bool VersionCheck::answerComplete() const
{
    // Without a length the answer ends when the server closes the connection.
    int separator = 0;
    const qsizetype end = headerEnd(received, &separator);
    if (end < 0)
        return false;
    const qint64 length = contentLength(received.left(end));
    return length >= 0 && received.size() - (end + separator) >= length;
}

void VersionCheck::fail()
{
    finishWith(false);
}

void VersionCheck::finishWith(bool newerAvailable)
{
    if (!running)
        return;
    running = false;
    deadline->stop();
    dropSocket();
    emit finished(newerAvailable);
}

void VersionCheck::dropSocket()
{
    if (!socket)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    socket = nullptr;
}

QByteArray VersionCheck::requestBytes(const QUrl &server, const QString &softwareCode)
{
    QString prefix = server.path(QUrl::FullyEncoded);
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    const QByteArray path = prefix.toUtf8() + kVersionPage.toUtf8() + QUrl::toPercentEncoding(softwareCode);

    QByteArray host = server.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = server.port();
    if (port >= 0 && port != defaultPort(server))
        host += ':' + QByteArray::number(port);

    return "GET " + path + " HTTP/1.0\r\n" + "Host: " + host + "\r\n" + "Accept: " + kAccept + "\r\n" +
           "User-Agent: " + kUserAgent + "\r\n" + "\r\n";
}

QString VersionCheck::bodyOfAnswer(const QByteArray &answer)
{
    int separator = 0;
    const qsizetype end = headerEnd(answer, &separator);
    if (end < 0)
        return {};
    const qsizetype statusEnd = answer.indexOf('\n');
    const QList<QByteArray> status = answer.left(statusEnd).trimmed().split(' ');
    if (status.size() < 2 || !status.at(0).startsWith("HTTP/") || status.at(1) != "200")
        return {};
    QByteArray body = answer.mid(end + separator);
    const qint64 length = contentLength(answer.left(end));
    if (length >= 0)
        body.truncate(length);
    return QString::fromUtf8(body);
}

bool VersionCheck::answerOffersNewer(const QString &answer, const QString &localVersion)
{
    const QString upper = trimmed(answer).toUpper();
    if (upper.isEmpty() || upper == kUnknownVersion)
        return false;
    const int local = Conv_Version(localVersion);
    const int remote = Conv_Version(trimmed(answer));
    if (local == -1 || remote == -1)
        return false;
    return remote > local;
}

int VersionCheck::Conv_Version(const QString &Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString version = trimmed(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (version.size() < 5)
        return -1;
    // The second character is the point between the major and the minor version.
    const QString digits = QString(version.at(0)) + version.mid(2, 3);
    int number = 0;
    for (const QChar digit : digits) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return -1;
        number = number * 10 + (digit.unicode() - '0');
    }
    return number;
}
