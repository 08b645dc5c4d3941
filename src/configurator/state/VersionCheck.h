#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTcpSocket;
class QTimer;

// Asks the maker's web server which version of the configurator it offers: one HTTP/1.0 GET of
// the version page, sent byte by byte as written here, without cookies and without following
// redirections. The request never blocks: Check_Version() starts it and finished() reports the
// outcome on the thread that owns the object. A failed request (no connection, an error status,
// no answer within the time-out, a text that is not a version) counts as "no newer version".
class VersionCheck : public QObject {
    Q_OBJECT
public:
    // The connection and the whole answer together must take no longer than this.
    static constexpr int timeoutMs = 5000;
    // An answer larger than this is no version text; the request fails rather than keep reading.
    static constexpr int maximumAnswerBytes = 64 * 1024;

    // softwareCode names the program on the server (the query "nomesw"); softwareVersion is the
    // version running here. The server is the build setting MAKER_WEB_SERVER until setServer().
    VersionCheck(QString softwareCode, QString softwareVersion, QObject *parent = nullptr);
    ~VersionCheck() override;

    // "http://host[:port][/prefix]" or "https://..."; the version page lies below the prefix.
    void setServer(const QString &serverUrl);
    QString server() const { return serverUrl; }

    // Starts a request; ignored while one is running. Returns whether a request was started.
    bool Check_Version();
    bool isRunning() const { return running; }
    // Drops the running request; finished() is not emitted for it.
    void abort();

    // The exact bytes sent for a server and a program code.
    static QByteArray requestBytes(const QUrl &server, const QString &softwareCode);
    // The body of a complete HTTP answer with status 200, or an empty text for any other answer.
    static QString bodyOfAnswer(const QByteArray &answer);
    // Whether a version text from the server names a higher version than localVersion.
    static bool answerOffersNewer(const QString &answer, const QString &localVersion);
    // A version text turned into a number ("VER. 1.106" gives 1106, "1.105" gives 1105), or -1.
    static int Conv_Version(const QString &Ver_str);

signals:
    void finished(bool newerAvailable);

private:
    void sendRequest();
    void readAnswer();
    void finishWith(bool newerAvailable);
    void fail();
    bool answerComplete() const;
    void dropSocket();

    const QString softwareCode;
    const QString softwareVersion;
    QString serverUrl;
    QUrl target;
    QPointer<QTcpSocket> socket;
    QTimer *deadline = nullptr;
    QByteArray received;
    bool running = false;
};
